#include "endless/environment_regenerator.h"

#include <algorithm>

#include "platform/physics.h"

using namespace engine;

void EnvironmentRegenerator::Regenerate() {
  std::erase_if(patches, [](const Ref<Transform>& p) { return !p; });
  if (patches.empty()) return;
  std::sort(patches.begin(), patches.end(), [](const Ref<Transform>& a, const Ref<Transform>& b) {
    return a->position().z < b->position().z;
  });
  patches[0]->SetPosition(FindNextPatchPosition());
  ++regenerations_;
}

Vector3 EnvironmentRegenerator::FindNextPatchPosition() const {
  if (patches.empty() || !patches.back()) return Vector3::zero();
  return patches.back()->position() + Vector3(0, 0, patchLengthZ);
}

void PatchEndTrigger::Start() {
  regenerator = GetComponentInParent<EnvironmentRegenerator>();
}

void PatchEndTrigger::OnTriggerExit(Collider& other) {
  if (!other.transform().root().gameObject().CompareTag("Player")) return;
  if (regenerator) regenerator->Regenerate();
}
