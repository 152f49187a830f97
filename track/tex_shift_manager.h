// Scrolls the main-texture offset of listed materials with the master game clock, smoothly
// or in whole steps. One per scene; it leaves the materials at offset (0, 0) when it goes.
#pragma once

#include <unordered_map>
#include <vector>

#include "platform/math.h"
#include "platform/render.h"
#include "platform/scene.h"

namespace Orn::Level {

class TexShiftManager : public engine::Behaviour {
 public:
  struct TexShiftDesc {
    engine::MaterialRef material;
    float dt = 1;                 // game seconds per shift step
    engine::Vector2 shift{1, 0};  // offset change per step
    bool smooth = true;
  };

  // Authored in the scene; also extended at run time.
  std::vector<TexShiftDesc> texShiftDescs;

  static TexShiftManager* Instance() { return instance.get(); }
  void AddMaterial(const engine::MaterialRef& mat, float dt, engine::Vector2 shift, bool smooth);
  void RemoveMaterial(const engine::MaterialRef& mat);
  // The offset of one description at game time t.
  static engine::Vector2 OffsetAt(const TexShiftDesc& desc, float t);

  void Awake() override;
  void Update() override;
  void OnDestroy() override;

 private:
  static inline engine::Ref<TexShiftManager> instance;
  // Material to its position in texShiftDescs.
  std::unordered_map<const engine::Material*, size_t> texShiftDict;
};

}  // namespace Orn::Level
