// The race camera: behind and above its target, swinging round behind it smoothly, further
// back and wider in view the faster it goes. It follows the target's blended pose (see
// BodyInterpolation), in LateUpdate, so the car sits still in the picture at any frame rate.
// While the look-back control is held it sits as far ahead, facing back over the car.
#pragma once

#include "platform/scene.h"

namespace engine {
class Camera;
}

namespace vehicle {

class ChaseCamera : public engine::Behaviour {
 public:
  float distance = 6.2f, distanceAtSpeed = 8.0f;    // m behind, at rest and at `fullSpeed`
  float height = 2.0f, heightAtSpeed = 2.3f;        // m above the car's origin
  float lookHeight = 1.0f;                          // m above it, what the camera aims at
  float fieldOfView = 60, fieldOfViewAtSpeed = 74;  // degrees
  float fullSpeed = 60;                             // m/s
  float turnRate = 5;   // 1/s: how quickly the camera swings round behind a turning car
  float speedRate = 2;  // 1/s: how quickly distance and view follow the speed

  void SetTarget(engine::Ref<engine::GameObject> target);
  engine::GameObject* target() const { return target_.get(); }

  void Awake() override;
  void LateUpdate() override;

 private:
  engine::Ref<engine::GameObject> target_;
  engine::Camera* camera_ = nullptr;
  float yaw_ = 0;    // degrees
  float speed_ = 0;  // m/s, smoothed
  bool placed_ = false;
};

}  // namespace vehicle
