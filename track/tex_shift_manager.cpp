/*
 * Moves the texture offsets of a list of materials as game time passes. Awake indexes the authored
 * list by material, AddMaterial and RemoveMaterial keep list and index in step, and Update writes
 * the offset that OffsetAt works out from the total time. As offsets come from the total and not
 * from frame steps, no error builds up from frame to frame.
 */
#include "track/tex_shift_manager.h"

#include <cmath>

#include "core/asserts.h"
#include "core/time_manager.h"
#include "platform/log.h"

namespace Orn::Level {

void TexShiftManager::Awake() {
  Core::Asserts::Assert(!instance, "a second TexShiftManager in the scene");
  instance = this;
  for (size_t i = 0; i < texShiftDescs.size(); ++i) {
    const engine::Material* m = texShiftDescs[i].material.get();
    if (!texShiftDict.emplace(m, i).second)
      engine::Debug::LogError("An item with the same key has already been added. Key: " +
                              (m ? m->name : std::string("null")));
  }
}

void TexShiftManager::OnDestroy() {
  for (auto& d : texShiftDescs)
    if (d.material) d.material->textureOffset = {0, 0};
  Core::Asserts::Assert(instance == this,
                        "destroying a TexShiftManager that is not the registered one");
  instance.reset();
}

void TexShiftManager::AddMaterial(const engine::MaterialRef& mat, float dt, engine::Vector2 shift,
                                  bool smooth) {
  auto it = texShiftDict.find(mat.get());
  if (it != texShiftDict.end()) {
    TexShiftDesc& d = texShiftDescs[it->second];
    d.dt = dt;
    d.shift = shift;
    d.smooth = smooth;
    return;
  }
  // The size is read before the push, so it is the new entry's index.
  texShiftDict.emplace(mat.get(), texShiftDescs.size());
  texShiftDescs.push_back({mat, dt, shift, smooth});
}

void TexShiftManager::RemoveMaterial(const engine::MaterialRef& mat) {
  auto it = texShiftDict.find(mat.get());
  if (it == texShiftDict.end()) return;
  size_t index = it->second;
  texShiftDict.erase(it);
  texShiftDescs.erase(texShiftDescs.begin() + static_cast<long>(index));
  // The erase moved later entries down one place: with entry 1 gone, index 2 becomes 1.
  for (auto& [m, i] : texShiftDict)
    if (i > index) --i;
  if (mat) mat->textureOffset = {0, 0};
}

engine::Vector2 TexShiftManager::OffsetAt(const TexShiftDesc& d, float t) {
  // At t = 5 with dt = 2, smooth gives 2.5 steps and stepped gives 2; a shift of 0.25 then yields
  // 0.625 or 0.5.
  float k = d.smooth ? t / d.dt : std::floor(t / d.dt);
  engine::Vector2 raw = d.shift * k;
  // Wraps into one texture repeat, also for negative values: -0.25 becomes 0.75.
  auto frac = [](float v) { return v - std::floor(v); };
  engine::Vector2 scale = d.material ? d.material->textureScale : engine::Vector2(1, 1);
  return {scale.x > 0 ? frac(raw.x) : 0.0f, scale.y > 0 ? frac(raw.y) : 0.0f};
}

void TexShiftManager::Update() {
  auto* clock = Core::TimeManager::Instance();
  if (!clock) return;
  float t = clock->MasterSource()->TotalTime();
  for (auto& d : texShiftDescs)
    if (d.material) d.material->textureOffset = OffsetAt(d, t);
}

}  // namespace Orn::Level
