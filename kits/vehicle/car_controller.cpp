#include "kits/vehicle/car_controller.h"

#include <algorithm>
#include <cmath>

#include "kits/vehicle/tyre_model.h"
#include "kits/vehicle/vehicle_registry.h"
#include "kits/vehicle/wheel_set.h"
#include "platform/settings.h"
#include "platform/time.h"

namespace vehicle {

using namespace engine;

namespace {

// A held brake becomes reverse once the car has stood this long (s) below this speed (m/s).
constexpr float kReverseDelay = 0.3f;
constexpr float kStandstill = 0.5f;
// Anti-lock brakes let a tyre be asked a little more than its grip, so it works at its peak;
// traction control a little less, as the grip beyond the peak falls away.
constexpr float kAssistMargin = 1.05f;
constexpr float kTractionShare = 0.95f;

// The wheels of a group, when it names the car's own wheel set and fits in it.
std::vector<int> GroupWheels(const std::optional<WheelGroup>& g, int wheels,
                             std::vector<int> fallback) {
  if (!g || g->index != 0 || g->count <= 0 || g->offset < 0 || g->offset + g->count > wheels)
    return fallback;
  std::vector<int> out;
  for (int i = 0; i < g->count; ++i) out.push_back(g->offset + i);
  return out;
}

}  // namespace

void CarController::Awake() {
  rb_ = GetComponent<Rigidbody>();
  wheels_ = GetComponent<WheelSet>();
  OnMessage("ResetPhysics", [this] { ResetPhysics(); });
  gravity_ = Physics::gravity().magnitude();
  ResetPhysics();
}

void CarController::Start() {
  autoAcceleration_ = PlayerPrefs::GetInt("AutoAcceleration", 0) == 1;
}

void CarController::OnEnable() {
  if (wheels_) wheels_->steppedByController = true;
}

void CarController::OnDisable() {
  if (!wheels_) return;
  // Without a driver the wheels still carry the car; the handbrake keeps it where it is.
  wheels_->steppedByController = false;
  Park();
}

void CarController::Park() {
  for (size_t i = 0; i < wheels_->controls.size(); ++i)
    wheels_->controls[i] = {0, tuning.brakes.handbrakeTorque, 0};
}

void CarController::ResetPhysics() {
  if (!wheels_) return;
  int n = wheels_->wheelCount();
  std::vector<int> front, rear;
  for (int i = 0; i < n; ++i) (i < 2 ? front : rear).push_back(i);
  const VehicleRegistry* registry = Engine::Current().FindService<VehicleRegistry>();
  if (registry) {
    front = GroupWheels(registry->wheelGroup(gameObject(), WheelGroupPosition::Front), n, front);
    rear = GroupWheels(registry->wheelGroup(gameObject(), WheelGroupPosition::Rear), n, rear);
  }
  front_ = front;
  rear_ = rear;
  if (rb_) wheels_->sprungMass = rb_->mass();
  auto axleZ = [&](const std::vector<int>& group) {
    float z = 0;
    for (int i : group) z += wheels_->wheels[i].mount.z;
    return group.empty() ? 0.0f : z / group.size();
  };
  if (!front_.empty() && !rear_.empty())
    wheelbase_ = std::max(0.5f, std::fabs(axleZ(front_) - axleZ(rear_)));
}

void CarController::ResetDriving() {
  drivetrain_.Reset();
  steer_ = 0;
  reverseTimer_ = 0;
  throttle_ = brake_ = 0;
  if (wheels_) wheels_->ResetWheels();
}

float CarController::forwardSpeed() const {
  return rb_ ? Vector3::Dot(rb_->velocity(), transform().forward()) : 0.0f;
}

float CarController::LateralGripEstimate() const {
  return tuning.tyres.lateralGrip * gravity_;
}

float CarController::MaxSteerAngle(float speed) const {
  const SteeringTuning& s = tuning.steering;
  float v2 = std::max(speed * speed, 1e-3f);
  float geometric = std::atan(wheelbase_ * LateralGripEstimate() / v2) * Mathf::Rad2Deg;
  float allowance = tuning.tyres.peakSlipAngle * s.slipAllowance * Mathf::Rad2Deg;
  return Mathf::Clamp(geometric + allowance, s.minAngle, s.maxAngle);
}

void CarController::FixedUpdate() {
  if (!wheels_ || !rb_) return;
  float dt = Time::fixedDeltaTime();
  gravity_ = Physics::gravity().magnitude();
  Drive(dt);
  wheels_->Step(dt);
  ApplyAero();
}

void CarController::Drive(float dt) {
  CarInputs in = input;
  in.throttle = Mathf::Clamp01(in.throttle);
  in.brake = Mathf::Clamp01(in.brake);
  in.steer = Mathf::Clamp(in.steer, -1.0f, 1.0f);
  in.handbrake = Mathf::Clamp01(in.handbrake);
  if (!canControl)
    in = {0, 1, 0, 0};
  else if (isPlayer && autoAcceleration_ && in.brake < 0.1f)
    in.throttle = 1;

  float v = forwardSpeed();
  bool reversing = drivetrain_.gear() == Drivetrain::kReverse;
  if (!reversing && canControl && in.brake > 0.1f && in.throttle < 0.1f && v < kStandstill) {
    reverseTimer_ += dt;
    if (reverseTimer_ >= kReverseDelay) {
      drivetrain_.SelectReverse();
      reversing = true;
    }
  } else {
    reverseTimer_ = 0;
  }
  if (reversing && in.throttle > 0.1f && v > -kStandstill) {
    drivetrain_.SelectFirst();
    reversing = false;
  }
  // In reverse the pedals swap: the brake backs up, the throttle stops.
  throttle_ = reversing ? in.brake : in.throttle;
  brake_ = reversing ? in.throttle : in.brake;

  // Steering, at the rack's rate, towards what the speed allows.
  float target = in.steer * MaxSteerAngle(std::fabs(v));
  steer_ = Mathf::MoveTowards(steer_, target, tuning.steering.rate * dt);

  std::vector<int> driven;
  switch (tuning.traction) {
    case Traction::FrontWheelDrive:
      driven = front_;
      break;
    case Traction::RearWheelDrive:
      driven = rear_;
      break;
    case Traction::AllWheelDrive:
      driven = front_;
      driven.insert(driven.end(), rear_.begin(), rear_.end());
      break;
  }
  float omega = 0;
  for (int i : driven) omega += wheels_->state(i).angularVelocity;
  if (!driven.empty()) omega /= driven.size();
  const float r = tuning.tyres.radius;
  float torque = drivetrain_.Step(tuning, throttle_, omega, v / r, dt);

  float brakeForce = tuning.brakes.deceleration * gravity_ * rb_->mass();
  float frontBrake = front_.empty() ? 0 : brakeForce * tuning.brakes.frontBias * r / front_.size();
  float rearBrake =
      rear_.empty() ? 0 : brakeForce * (1 - tuning.brakes.frontBias) * r / rear_.size();
  for (auto& c : wheels_->controls) c = {};
  for (int i : front_) wheels_->controls[i].steerAngle = steer_;
  for (int i : front_) wheels_->controls[i].brakeTorque = brake_ * frontBrake;
  for (int i : rear_) wheels_->controls[i].brakeTorque = brake_ * rearBrake;
  // What cornering leaves of a tyre's grip for braking or driving, as a torque on its wheel.
  const TyreTuning& tyres = wheels_->tyres;
  auto gripLeft = [&](int i) {
    const WheelState& s = wheels_->state(i);
    float friction = s.load * LoadedGrip(tyres, s.load);
    float lateral = tyres.lateralGrip * wheels_->wheels[i].lateralGrip * friction;
    float across = lateral > 0 ? s.lateralForce / lateral : 0;
    float left = std::sqrt(std::max(0.0f, 1 - across * across));
    return r * tyres.longitudinalGrip * friction * left;
  };
  if (tuning.antiLockBrakes)
    for (int i = 0; i < wheels_->wheelCount(); ++i) {
      WheelControl& c = wheels_->controls[i];
      c.brakeTorque = std::min(c.brakeTorque, gripLeft(i) * kAssistMargin);
    }
  for (int i : driven) {
    WheelControl& c = wheels_->controls[i];
    c.driveTorque = torque / driven.size();
    if (tuning.tractionControl) {
      // Within the grip left, and back to what the road takes once a wheel slips past its
      // peak.
      const WheelState& s = wheels_->state(i);
      float grip = gripLeft(i) * kTractionShare;
      if (std::fabs(s.slipRatio) > tuning.tyres.peakSlipRatio)
        grip = std::min(grip, r * std::fabs(s.longitudinalForce) * kTractionShare);
      c.driveTorque = Mathf::Clamp(c.driveTorque, -grip, grip);
    }
  }
  // The handbrake locks the rear wheels whatever the assists say.
  for (int i : rear_)
    wheels_->controls[i].brakeTorque =
        std::max(wheels_->controls[i].brakeTorque, in.handbrake * tuning.brakes.handbrakeTorque);
}

void CarController::ApplyAero() {
  const AeroTuning& a = tuning.aero;
  Vector3 v = rb_->velocity();
  float speed = v.magnitude();
  if (speed < 1e-3f) return;
  rb_->AddForce(v * (-0.5f * a.airDensity * a.dragArea * speed));
  float along = Vector3::Dot(v, transform().forward());
  rb_->AddForce(transform().up() * (-0.5f * a.airDensity * a.downforceArea * along * along));
}

}  // namespace vehicle
