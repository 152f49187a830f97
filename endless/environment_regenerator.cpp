#include "endless/environment_regenerator.h"

#include <algorithm>

#include "platform/physics.h"
#include "platform/render.h"

using namespace engine;

void EnvironmentRegenerator::Regenerate() {
  std::erase_if(patches, [](const Ref<Transform>& p) { return !p; });
  if (patches.empty()) return;
  std::sort(patches.begin(), patches.end(), [](const Ref<Transform>& a, const Ref<Transform>& b) {
    return a->position().z < b->position().z;
  });
  // The road is never pulled from under the camera. While it follows the car the rearmost
  // patch lies far behind it; once the camera stays where a run ended, the road it shows
  // stays too instead of leaving it looking at fog.
  if (Camera* camera = MainCamera())
    if (patches[0]->position().z + patchLengthZ > camera->transform().position().z) return;
  patches[0]->SetPosition(FindNextPatchPosition());
  ++regenerations_;
}

// Asking the scene means a search of every object: the answer is kept while it still reads
// as a main camera, and the road's scene makes no other.
Camera* EnvironmentRegenerator::MainCamera() {
  Camera* camera = camera_.get();
  if (!camera || !camera->enabled() || !camera->gameObject().activeInHierarchy() ||
      !camera->CompareTag("MainCamera"))
    camera_ = camera = Camera::main();
  return camera;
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
