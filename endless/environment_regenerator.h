// The road treadmill: when the car leaves a patch's end trigger, the rearmost patch moves to
// just beyond the frontmost one, unless the camera still stands on it.
#pragma once

#include <vector>

#include "platform/scene.h"

namespace engine {
class Camera;
}

class EnvironmentRegenerator : public engine::Behaviour {
 public:
  std::vector<engine::Ref<engine::Transform>> patches;
  float patchLengthZ = 100;

  void Regenerate();
  // The frontmost patch's position plus one patch length along +z.
  engine::Vector3 FindNextPatchPosition() const;
  int regenerations() const { return regenerations_; }

 private:
  engine::Camera* MainCamera();
  int regenerations_ = 0;
  engine::Ref<engine::Camera> camera_;
};

class PatchEndTrigger : public engine::Behaviour {
 public:
  engine::Ref<EnvironmentRegenerator> regenerator;

  void Start() override;
  void OnTriggerExit(engine::Collider& other) override;
};
