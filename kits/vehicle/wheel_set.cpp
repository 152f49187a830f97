#include "kits/vehicle/wheel_set.h"

#include <algorithm>
#include <cmath>

#include "kits/vehicle/tyre_model.h"
#include "platform/time.h"

namespace vehicle {

using namespace engine;

namespace {

// Below this road speed slip is measured against it instead: a standing tyre would otherwise
// see an endless slip from the smallest creep.
constexpr float kSlipFloor = 4.0f;
// Below this a tyre holds its contact still instead of slipping (m/s).
constexpr float kGripBlendSpeed = 2.0f;
// At walking pace a braked wheel holds the car where it stands (m/s).
constexpr float kHoldSpeed = 0.6f;
// The part of the remaining creep a holding tyre takes out each step: all of it would ring.
constexpr float kHoldGain = 0.5f;
constexpr int kSpinSubsteps = 4;
constexpr float kBumpStopFactor = 12;
// Landing after a jump or a reset: the damper sees no faster stroke than this (m/s).
constexpr float kMaxStroke = 4.0f;

}  // namespace

void WheelSet::Awake() {
  rb_ = GetComponent<Rigidbody>();
  OnMessage("ResetWheels", [this] { ResetWheels(); });
  Fit();
}

void WheelSet::Fit() {
  size_t n = wheels.size();
  states_.resize(n);
  controls.resize(n);
  prevCompression_.resize(n, 0.0f);
  springForce_.resize(n, 0.0f);
}

void WheelSet::FixedUpdate() {
  if (!steppedByController) Step(Time::fixedDeltaTime());
}

Vector3 WheelSet::forward() const {
  return transform().forward();
}

int WheelSet::groundedCount() const {
  int n = 0;
  for (const WheelState& s : states_) n += s.grounded;
  return n;
}

void WheelSet::ResetWheels() {
  Fit();
  for (size_t i = 0; i < states_.size(); ++i) {
    states_[i].angularVelocity = 0;
    states_[i].sliding = 0;
    prevCompression_[i] = states_[i].compression;
  }
}

float WheelSet::SpringRate() const {
  float perWheel = sprungMass / std::max(1, wheelCount());
  float w = 2 * Mathf::PI * suspension.frequency;
  return perWheel * w * w;
}

float WheelSet::DamperRate() const {
  float perWheel = sprungMass / std::max(1, wheelCount());
  return 2 * suspension.dampingRatio * std::sqrt(SpringRate() * perWheel);
}

void WheelSet::Cast(int i, Transform& t) {
  WheelState& s = states_[i];
  Vector3 up = frame_.up;
  Vector3 from = t.TransformPoint(wheels[i].mount);
  float length = suspension.travel + tyres.radius;
  RaycastHit hit;
  // The ray starts inside the body: its own parts are never the road.
  bool found =
      Physics::Raycast(from, -up, hit, length, groundMask, QueryTriggerInteraction::Ignore, rb_);
  s.grounded = found;
  if (found) {
    s.compression = length - hit.distance;
    s.contactPoint = hit.point;
    s.contactNormal = hit.normal;
    s.ground = hit.collider;
  } else {
    s.compression = 0;
    s.contactPoint = from - up * length;
    s.contactNormal = up;
    s.ground = nullptr;
  }
}

void WheelSet::Step(float dt) {
  if (dt <= 0) return;
  Fit();
  Transform& t = transform();
  Quaternion rotation = t.rotation();
  frame_.up = rotation * Vector3::up();
  frame_.forward = rotation * Vector3::forward();
  frame_.right = rotation * Vector3::right();
  if (rb_) {
    frame_.centreOfMass = rb_->worldCenterOfMass();
    frame_.velocity = rb_->velocity();
    frame_.spin = rb_->angularVelocity();
  }
  frame_.force = frame_.torque = Vector3::zero();
  Vector3 up = frame_.up;
  gravity_ = Physics::gravity();
  int n = wheelCount();
  for (int i = 0; i < n; ++i) Cast(i, t);

  float k = SpringRate(), c = DamperRate();
  for (int i = 0; i < n; ++i) {
    WheelState& s = states_[i];
    float stroke =
        Mathf::Clamp((s.compression - prevCompression_[i]) / dt, -kMaxStroke, kMaxStroke);
    prevCompression_[i] = s.compression;
    float f = 0;
    if (s.grounded) {
      f = k * std::min(s.compression, suspension.travel) + c * stroke;
      if (s.compression > suspension.travel)
        f += k * kBumpStopFactor * (s.compression - suspension.travel);
    }
    springForce_[i] = f;
  }
  // Anti-roll bars: each axle's bar pushes its more compressed wheel up and the other down.
  for (int axle = 0; 2 * axle + 1 < n; ++axle) {
    int l = 2 * axle, r = l + 1;
    float bar = axle == 0 ? suspension.antiRollFront : suspension.antiRollRear;
    float f = bar * (states_[l].compression - states_[r].compression);
    if (states_[l].grounded) springForce_[l] += f;
    if (states_[r].grounded) springForce_[r] -= f;
  }
  float totalLoad = 0;
  for (int i = 0; i < n; ++i) {
    WheelState& s = states_[i];
    springForce_[i] = std::max(0.0f, springForce_[i]);
    s.load = s.grounded ? springForce_[i] * std::max(0.0f, Vector3::Dot(up, s.contactNormal)) : 0;
    totalLoad += s.load;
  }
  float mass = rb_ ? rb_->mass() : sprungMass;
  contacts_.resize(n);
  int holders = 0;
  for (int i = 0; i < n; ++i) {
    contacts_[i] = Measure(i);
    holders += Holds(i, contacts_[i]);
  }
  // Braked wheels holding a standing car take all of its weight down a slope between them.
  float holdShare = holders > 0 ? mass / holders : 0;
  for (int i = 0; i < n; ++i) {
    WheelState& s = states_[i];
    // The road pushes back along its normal: along the body's up, a pitched body would be
    // pushed along the road by its own springs.
    if (s.grounded && rb_ && s.load > 0) Push(s.contactNormal * s.load, s.contactPoint);
    float share = totalLoad > 0 ? mass * s.load / totalLoad : 0;
    TyreStep(i, contacts_[i], share, holdShare, dt);
  }
  // All the wheels' forces at once: the same as each at its point, for one pass through the
  // body's inertia.
  if (rb_) {
    rb_->AddForce(frame_.force);
    rb_->AddTorque(frame_.torque);
  }
}

void WheelSet::Push(Vector3 force, Vector3 at) {
  frame_.force += force;
  frame_.torque += Vector3::Cross(at - frame_.centreOfMass, force);
}

WheelSet::Contact WheelSet::Measure(int i) const {
  const WheelState& s = states_[i];
  Contact c;
  if (!s.grounded || s.load <= 0 || !rb_) return c;
  Vector3 n = s.contactNormal;
  // Turned about the body's up: a positive angle turns forward towards right.
  float steer = controls[i].steerAngle * Mathf::Deg2Rad;
  Vector3 heading = frame_.forward * std::cos(steer) + frame_.right * std::sin(steer);
  c.forward = Vector3::ProjectOnPlane(heading, n).normalized();
  if (c.forward == Vector3::zero()) return c;
  c.side = Vector3::Cross(n, c.forward);
  Vector3 v = frame_.velocity + Vector3::Cross(frame_.spin, s.contactPoint - frame_.centreOfMass);
  c.along = Vector3::Dot(v, c.forward);
  c.across = Vector3::Dot(v, c.side);
  c.valid = true;
  return c;
}

bool WheelSet::Holds(int i, const Contact& c) const {
  return c.valid && controls[i].brakeTorque > 0 && std::fabs(c.along) < kHoldSpeed &&
         std::fabs(states_[i].angularVelocity) * tyres.radius < kHoldSpeed;
}

void WheelSet::TyreStep(int i, const Contact& c, float massShare, float holdShare, float dt) {
  WheelState& s = states_[i];
  const WheelControl& ctl = controls[i];
  float r = tyres.radius, inertia = tyres.wheelInertia;
  float brake = std::max(0.0f, ctl.brakeTorque);
  auto turn = [&](float torque, float extraInertia, float h) {
    float m = inertia + extraInertia;
    float free = s.angularVelocity + h * torque / m;
    float stop = h * brake / m;
    s.angularVelocity = std::fabs(free) <= stop ? 0.0f : free - std::copysign(stop, free);
  };
  if (!c.valid) {
    turn(ctl.driveTorque, 0, dt);
    s.slipRatio = s.slipAngle = s.combinedSlip = 0;
    s.longitudinalForce = s.lateralForce = 0;
    s.sliding = 0;
    s.spinAngle = std::fmod(s.spinAngle + s.angularVelocity * dt * Mathf::Rad2Deg, 360.0f);
    return;
  }
  Vector3 f = c.forward, side = c.side;
  float vl = c.along, vs = c.across;
  float denom = std::max(std::fabs(vl), kSlipFloor);
  float alpha = std::atan2(vs, denom);
  Vector3 g = gravity_;
  float load = s.load;
  TyreTuning tyre = tyres;
  tyre.lateralGrip *= wheels[i].lateralGrip;

  float fx = 0;
  bool held = false;
  if (Holds(i, c)) {
    float need = -kHoldGain * vl * holdShare / dt - holdShare * Vector3::Dot(g, f);
    if (std::fabs(ctl.driveTorque - r * need) <= brake) {
      held = true;
      fx = need;
      s.angularVelocity = 0;
    }
  }
  if (!held) {
    // The wheel is light against the road's grip: its spin is stepped implicitly, in a few
    // substeps, with the road speed held for the step.
    float h = dt / kSpinSubsteps, sum = 0;
    for (int k = 0; k < kSpinSubsteps; ++k) {
      float kappa = (s.angularVelocity * r - vl) / denom;
      TyreForce a = CombinedTyreForce(tyre, load, kappa, alpha);
      float slope = std::max(0.0f, a.longitudinalSlope) * r / denom;
      float before = s.angularVelocity;
      turn(ctl.driveTorque - r * a.longitudinal, h * r * slope, h);
      sum += a.longitudinal + slope * (s.angularVelocity - before);
    }
    fx = sum / kSpinSubsteps;
    fx -= tyres.rollingResistance * load * Mathf::Clamp(vl / 0.5f, -1.0f, 1.0f);
  }
  float kappa = held ? 0 : (s.angularVelocity * r - vl) / denom;
  TyreForce end = CombinedTyreForce(tyre, load, kappa, alpha);
  float fy = end.lateral;
  // At walking pace the tyre simply holds: slip there would only make the car creep and shake.
  float speed = std::sqrt(vl * vl + vs * vs);
  float hold = Mathf::Clamp01(1 - speed / kGripBlendSpeed);
  if (hold > 0) {
    float stop = -kHoldGain * vs * massShare / dt - massShare * Vector3::Dot(g, side);
    fy = Mathf::LerpUnclamped(fy, stop, hold);
  }
  // Never more than the friction ellipse gives.
  float friction = load * LoadedGrip(tyre, load);
  float ex = fx / (tyre.longitudinalGrip * friction), ey = fy / (tyre.lateralGrip * friction);
  float use = std::sqrt(ex * ex + ey * ey);
  if (use > 1) {
    fx /= use;
    fy /= use;
  }
  s.slipRatio = kappa;
  s.slipAngle = alpha;
  s.combinedSlip = held ? 0 : end.combinedSlip;
  s.longitudinalForce = fx;
  s.lateralForce = fy;
  s.sliding = Mathf::Clamp01((s.combinedSlip - 1) / 1.5f) * Mathf::Clamp01(speed / 4);
  s.spinAngle = std::fmod(s.spinAngle + s.angularVelocity * dt * Mathf::Rad2Deg, 360.0f);
  Push(f * fx + side * fy, s.contactPoint);
}

}  // namespace vehicle
