// The endless follow camera: trails the car at a fixed height and distance without following
// it sideways, widens its view during the booster and shakes on hits.
#pragma once

#include "platform/render.h"
#include "platform/scene.h"

namespace engine {
class CameraShaker;
class CameraShakeInstance;
}  // namespace engine

class PlayerFollowCamera : public engine::Behaviour {
 public:
  engine::Ref<engine::Transform> target;
  float height = 3.2f;
  float distance = 7.5f;
  float yawAngle = 12;  // used as the downward pitch, degrees
  float minFov = 60, maxFov = 75;
  float currentFov = 60;
  float defaultPosX = 0;
  engine::Ref<engine::Camera> camera;
  engine::Ref<engine::CameraShaker> shaker;
  bool shakeInProcess = false;

  void ShakeOneTime();
  void StartCameraShakeSustained();
  // Fades the held shake out over 0.5 s; a no-op when none is held.
  void StopCameraShake();
  bool holdsShake() const;

  void Awake() override;
  void Start() override;
  void LateUpdate() override;

 private:
  std::shared_ptr<engine::CameraShakeInstance> shake_;
};
