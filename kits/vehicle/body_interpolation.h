// Smooth drawing of a body stepped at 50 Hz in frames of another rate: the pose a frame
// shows is blended between the body's last two steps, one step behind the simulation, so a
// car moving steadily moves the same distance every frame. The camera following it reads the
// same blended pose.
#pragma once

#include "kits/vehicle/pose.h"
#include "platform/scene.h"

namespace vehicle {

class BodyInterpolation : public engine::Behaviour {
 public:
  // Drawn at the blended pose: a child of the body that holds no colliders.
  engine::Ref<engine::Transform> visual;

  Pose Interpolated() const;
  // After the body was put somewhere new: no blend from where it was.
  void Snap();

  void FixedUpdate() override;
  void LateUpdate() override;

 private:
  Pose Current() const;
  Pose before_;
  double stepEnd_ = 0;
  bool stepped_ = false;
};

}  // namespace vehicle
