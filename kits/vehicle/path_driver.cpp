/*
 * Each physics step checks that the speed plan is still valid, finds the car's place on the line,
 * then writes steering, throttle and brake to the CarController. The plan holds a speed for evenly
 * spaced samples round the closed loop, and PlannedSpeed blends between them. Progress and laps
 * are kept up even while `driving` is false.
 */
#include "kits/vehicle/path_driver.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "kits/vehicle/car_controller.h"
#include "platform/time.h"

namespace vehicle {

using namespace engine;

namespace {
constexpr float kPlanStep = 2;
// The speed aimed at is the plan's this many seconds ahead, for the car's own lag.
constexpr float kSpeedLead = 0.3f;
}  // namespace

void PathDriver::SetPath(std::vector<Vector3> points) {
  line_ = RacingLine(std::move(points));
  planned_.clear();
  // No known segment: the next step searches the whole line, and cannot count a lap from the old
  // path's distance.
  segment_ = -1;
  laps_ = 0;
}

void PathDriver::Start() {
  car_ = GetComponent<CarController>();
}

void PathDriver::Plan() {
  planned_.clear();
  if (line_.empty() || !car_) return;
  plannedGrip_ = gripUse * car_->LateralGripEstimate();
  plannedFor_ = {gripUse, maxSpeed, brakeDeceleration};
  int n = std::max(1, static_cast<int>(std::ceil(line_.length() / kPlanStep)));
  // Rounding the count up makes the samples fit the loop exactly: 101 m gives 51 samples 1.98 m
  // apart.
  float step = line_.length() / n;
  planned_.resize(n);
  for (int i = 0; i < n; ++i) {
    float k = std::fabs(line_.CurvatureAt(i * step));
    // Cornering at speed v takes v² times the curvature in sideways acceleration. With 8 m/s² to
    // use and a 50 m radius, that allows 20 m/s. The threshold keeps straights from dividing by
    // nearly zero.
    planned_[i] = std::min(maxSpeed, k > 1e-5f ? std::sqrt(plannedGrip_ / k) : maxSpeed);
  }
  // Brake in time: each sample is no faster than braking from it reaches the next one's.
  // Twice round, as the loop closes on itself.
  for (int pass = 0; pass < 2; ++pass)
    for (int i = n - 1; i >= 0; --i) {
      // If the next sample allows 20 m/s, then at 6 m/s² and 2 m apart this one may be at most
      // sqrt(400 + 24), about 20.6.
      float next = planned_[(i + 1) % n];
      planned_[i] = std::min(planned_[i], std::sqrt(next * next + 2 * brakeDeceleration * step));
    }
}

float PathDriver::PlannedSpeed(float distance) const {
  if (planned_.empty()) return 0;
  int n = static_cast<int>(planned_.size());
  float x = line_.Wrap(distance) / line_.length() * n;
  // Guards against rounding up to n at the very end of the loop; the last sample blends into the
  // first.
  int i = std::min(n - 1, static_cast<int>(x));
  float t = x - i;
  return Mathf::LerpUnclamped(planned_[i], planned_[(i + 1) % n], t);
}

Pose PathDriver::PoseOnLine(Vector3 near) const {
  if (line_.empty()) return {near, Quaternion::identity()};
  return line_.PoseAt(line_.Project(near).distance);
}

void PathDriver::FixedUpdate() {
  if (!car_) car_ = GetComponent<CarController>();
  if (!car_ || line_.empty()) return;
  // Planned again whenever what the plan rests on changes (a harder opponent, another car).
  if (planned_.empty() || plannedGrip_ != gripUse * car_->LateralGripEstimate() ||
      plannedFor_ != std::array<float, 3>{gripUse, maxSpeed, brakeDeceleration})
    Plan();
  Follow();
}

void PathDriver::Follow() {
  Transform& t = transform();
  float v = car_->forwardSpeed();
  // Measured at the front axle: the point that has to follow the line.
  Vector3 front = t.position() + t.forward() * (car_->wheelbase() * 0.5f);
  RacingLine::Projection at = line_.Project(front, segment_);
  // Over 15 m off the line the remembered segment is no longer a good guide, so the whole line is
  // searched.
  if (segment_ >= 0 && std::fabs(at.lateral) > 15) at = line_.Project(front);
  float before = distance_;
  distance_ = at.distance;
  lateral_ = at.lateral;
  // A lap counts only on a jump from the last quarter to the first, so jitter elsewhere adds none.
  if (segment_ >= 0 && before > 0.75f * line_.length() && distance_ < 0.25f * line_.length())
    ++laps_;
  segment_ = at.segment;
  if (!driving) return;

  const float dt = Time::fixedDeltaTime();
  offset_ += Mathf::Clamp(targetOffset - offset_, -offsetRate * dt, offsetRate * dt);
  float reach = lookAhead + std::max(0.0f, v) * lookAheadTime;
  Vector3 ahead = line_.PointAt(distance_ + reach);
  if (offset_ != 0) {
    Vector3 dir = line_.DirectionAt(distance_ + reach);
    ahead += Vector3{dir.z, 0, -dir.x} * offset_;
  }
  Vector3 aim = t.InverseTransformPoint(ahead);
  float alpha = std::atan2(aim.x, aim.z);
  // The steering angle whose arc leads to the aimed point: a 2.56 m wheelbase, 10 degrees off and
  // 15 m ahead give about 3.4 degrees.
  float wheelAngle = std::atan(2 * car_->wheelbase() * std::sin(alpha) / reach) * Mathf::Rad2Deg;
  float limit = car_->MaxSteerAngle(std::fabs(v));
  CarInputs in;
  in.steer = Mathf::Clamp(wheelAngle / std::max(limit, 1.0f), -1.0f, 1.0f);

  target_ = std::min(PlannedSpeed(distance_ + std::max(0.0f, v) * kSpeedLead), speedCap);
  // At the target speed the throttle holds 0.35, fading to nothing about 1.2 m/s above it. From
  // 1.5 m/s over, the brake comes in at 0.25, and is full at 3 m/s over.
  float error = target_ - v;
  if (error >= 0) {
    in.throttle = Mathf::Clamp01(0.35f + 0.3f * error);
  } else if (error > -1.5f) {
    in.throttle = Mathf::Clamp01(0.35f + 0.3f * error);
  } else {
    in.brake = Mathf::Clamp01(-0.5f * (error + 1.0f));
  }
  in.throttle = std::min(in.throttle, maxThrottle);
  car_->input = in;
}

}  // namespace vehicle
