/*
 * Times three kinds of trouble in the physics step and resets the car from the frame update.
 * FixedUpdate only raises due_, as RequestReset does, and Update turns it into one ResetNow, which
 * clears the flag and all timers before moving the car.
 */
#include "kits/vehicle/vehicle_recovery.h"

#include <algorithm>
#include <cmath>

#include "kits/vehicle/body_interpolation.h"
#include "kits/vehicle/car_controller.h"
#include "platform/physics.h"
#include "platform/time.h"

namespace vehicle {

using namespace engine;

float VehicleRecovery::waiting() const {
  return std::max({flipped_, stuck_, offRoad_});
}

void VehicleRecovery::Awake() {
  rb_ = GetComponent<Rigidbody>();
  car_ = GetComponent<CarController>();
}

void VehicleRecovery::FixedUpdate() {
  float dt = Time::fixedDeltaTime();
  Rigidbody* rb = rb_;
  CarController* car = car_;
  float speed = rb ? rb->velocity().magnitude() : 0;
  float tilt = Vector3::Angle(transform().up(), Vector3::up());
  bool flipped = tilt > flippedTilt && speed < 3;
  bool trying = car && car->canControl && (car->appliedThrottle() > 0.2f);
  bool stuck = trying && speed < stuckSpeed;
  bool away = offRoad && offRoad(gameObject());
  // Each timer falls to zero as soon as its condition lapses, so only unbroken trouble adds up to
  // a reset.
  flipped_ = flipped ? flipped_ + dt : 0;
  stuck_ = stuck ? stuck_ + dt : 0;
  offRoad_ = away ? offRoad_ + dt : 0;
  // The move itself waits for Update, after this step: the forces already given for it
  // belong to where the car was.
  if (flipped_ >= flippedDelay || stuck_ >= stuckDelay || offRoad_ >= offRoadDelay) due_ = true;
}

void VehicleRecovery::Update() {
  if (due_) ResetNow();
}

void VehicleRecovery::ResetNow() {
  due_ = false;
  flipped_ = stuck_ = offRoad_ = 0;
  Transform& t = transform();
  Vector3 f = t.forward();
  Vector3 flat{f.x, 0, f.z};
  Pose pose{t.position(),
            Quaternion::LookRotation(flat == Vector3::zero() ? Vector3::forward() : flat)};
  // The callback writes to a copy, so whatever it changed before returning false is dropped.
  Pose chosen = pose;
  if (resetPose && resetPose(gameObject(), chosen)) pose = chosen;
  t.SetPositionAndRotation(pose.position + pose.rotation * Vector3::up() * lift, pose.rotation);
  if (rb_) {
    // The old motion would otherwise carry on from the new place.
    rb_->SetVelocity(Vector3::zero());
    rb_->SetAngularVelocity(Vector3::zero());
  }
  if (car_) car_->ResetDriving();
  if (auto* blend = GetComponent<BodyInterpolation>()) blend->Snap();
  ++resets_;
  // Raised last, so listeners find the car already moved and counted.
  resetDone.Raise(gameObject());
}

}  // namespace vehicle
