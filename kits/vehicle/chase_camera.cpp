/*
 * Places the camera each frame from the target's pose, a smoothed heading and a smoothed speed.
 * Only the heading is taken from the car's rotation, so its pitch and roll do not swing the camera
 * about. SetTarget clears `placed_`, which makes the next LateUpdate jump straight to the new car
 * instead of gliding over from the old one.
 */
#include "kits/vehicle/chase_camera.h"

#include <cmath>

#include "kits/vehicle/body_interpolation.h"
#include "platform/input_bindings.h"
#include "platform/physics.h"
#include "platform/render.h"
#include "platform/time.h"

namespace vehicle {

using namespace engine;

void ChaseCamera::Awake() {
  camera_ = GetComponent<Camera>();
}

void ChaseCamera::SetTarget(Ref<GameObject> target) {
  target_ = target;
  placed_ = false;
}

void ChaseCamera::LateUpdate() {
  GameObject* t = target_.get();
  if (!t) return;
  Pose pose{t->transform().position(), t->transform().rotation()};
  if (auto* blend = t->GetComponent<BodyInterpolation>()) pose = blend->Interpolated();
  Vector3 forward = pose.rotation * Vector3::forward();
  float heading = std::atan2(forward.x, forward.z) * Mathf::Rad2Deg;
  float speed = 0;
  if (auto* rb = t->GetComponent<Rigidbody>()) speed = rb->velocity().magnitude();

  float dt = Time::deltaTime();
  if (!placed_) {
    yaw_ = heading;
    speed_ = speed;
    placed_ = true;
  } else if (dt > 0) {
    // The exponential share makes the swing the same at any frame rate: at 5 per second, a 60 Hz
    // frame closes about 8% of the gap. The angle needs its own blend because the heading jumps
    // between 180 and -180.
    yaw_ = Mathf::LerpAngle(yaw_, heading, 1 - std::exp(-turnRate * dt));
    speed_ = Mathf::LerpUnclamped(speed_, speed, 1 - std::exp(-speedRate * dt));
  }
  // `fullSpeed` must not be zero. With the defaults, 30 m/s gives s = 0.5: 7.1 m back, 2.15 m up
  // and a 67 degree view.
  float s = Mathf::Clamp01(speed_ / fullSpeed);
  float back = Mathf::LerpUnclamped(distance, distanceAtSpeed, s);
  float up = Mathf::LerpUnclamped(height, heightAtSpeed, s);
  Vector3 behind{std::sin(yaw_ * Mathf::Deg2Rad), 0, std::cos(yaw_ * Mathf::Deg2Rad)};
  // Looking back swaps ends at once: ahead of the car, facing what follows it.
  if (Input::GetAction(InputAction::LookBack)) behind = behind * -1.0f;
  Vector3 at = pose.position - behind * back + Vector3::up() * up;
  transform().SetPosition(at);
  transform().LookAt(pose.position + Vector3::up() * lookHeight);
  if (camera_) camera_->fieldOfView = Mathf::LerpUnclamped(fieldOfView, fieldOfViewAtSpeed, s);
}

}  // namespace vehicle
