// Drives a car along a closed racing line through the same controls a player uses: it
// steers for a point ahead on the line (further ahead the faster it goes), plans a speed
// from the line's curvature and the car's grip, and brakes early enough to make each corner.
#pragma once

#include <array>
#include <vector>

#include "kits/vehicle/racing_line.h"
#include "platform/scene.h"

namespace vehicle {

class CarController;

class PathDriver : public engine::Behaviour {
 public:
  float lookAhead = 6;          // m ahead at a standstill
  float lookAheadTime = 0.45f;  // s of the current speed added to it
  float gripUse = 0.8f;         // share of the car's sideways grip a corner is planned for
  float brakeDeceleration = 6;  // m/s² the plan brakes with
  float maxSpeed = 120;         // m/s, a cap on the plan
  float maxThrottle = 1;        // the most throttle it opens (0..1)
  bool driving = true;          // false leaves the controls alone
  // What the race asks of the driver, step by step: keep `targetOffset` metres to the right
  // of the line (reached at `offsetRate` m/s, so the car eases across), and go no faster
  // than `speedCap` (m/s).
  float targetOffset = 0;
  float offsetRate = 1.5f;
  float speedCap = 1e9f;

  void SetPath(std::vector<engine::Vector3> points);
  const RacingLine& line() const { return line_; }

  // Progress along the line, the laps completed, how far off it the car is (m, right +) and
  // the speed it is aiming for (m/s).
  float distance() const { return distance_; }
  int laps() const { return laps_; }
  float lateralError() const { return lateral_; }
  float targetSpeed() const { return target_; }
  float offset() const { return offset_; }  // m right of the line it is steering for
  // The planned speed at a distance along the line.
  float PlannedSpeed(float distance) const;
  // Where to put the car back on the line near a point: on it, heading along it.
  Pose PoseOnLine(engine::Vector3 near) const;

  void Start() override;
  void FixedUpdate() override;

 private:
  void Plan();
  void Follow();

  RacingLine line_;
  CarController* car_ = nullptr;
  std::vector<float> planned_;  // every kPlanStep metres
  float plannedGrip_ = 0;
  std::array<float, 3> plannedFor_{};
  float distance_ = 0, lateral_ = 0, target_ = 0, offset_ = 0;
  int segment_ = -1;
  int laps_ = 0;
};

}  // namespace vehicle
