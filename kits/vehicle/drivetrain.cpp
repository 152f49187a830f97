/*
 * Each Step first lets the gearbox change gear, then sets the engine speed, then works out the
 * torque. The gear and shift timer carry over between steps, so one Drivetrain serves one car.
 */
#include "kits/vehicle/drivetrain.h"

#include <algorithm>

#include "platform/math.h"

namespace vehicle {

using engine::Mathf::Clamp01;

namespace {
constexpr float kRadPerSecToRpm = 60.0f / (2 * engine::Mathf::PI);
}

float Drivetrain::Ratio(const VehicleTuning& t) const {
  const auto& box = t.gearbox;
  if (gear_ == kReverse) return -box.reverseRatio * box.finalDrive;
  int index = std::clamp(gear_ - 1, 0, static_cast<int>(box.ratios.size()) - 1);
  return box.ratios.empty() ? box.finalDrive : box.ratios[index] * box.finalDrive;
}

void Drivetrain::SelectReverse() {
  if (gear_ == kReverse) return;
  gear_ = kReverse;
  shiftTimer_ = 0;
}

void Drivetrain::SelectFirst() {
  // Does nothing in a forward gear, so repeated calls do not upset the automatic box.
  if (gear_ != kReverse) return;
  gear_ = 1;
  shiftTimer_ = 0;
}

float Drivetrain::Step(const VehicleTuning& t, float throttle, float drivenOmega, float roadOmega,
                       float dt) {
  const EngineTuning& e = t.engine;
  const GearboxTuning& box = t.gearbox;
  throttle = Clamp01(throttle);
  auto wheelRpm = [&] { return drivenOmega * Ratio(t) * kRadPerSecToRpm; };
  auto roadRpm = [&] { return roadOmega * Ratio(t) * kRadPerSecToRpm; };
  int top = std::max(1, static_cast<int>(box.ratios.size()));
  if (shiftTimer_ > 0) {
    shiftTimer_ = std::max(0.0f, shiftTimer_ - dt);
  } else if (gear_ >= 1) {
    float r = roadRpm();
    // A change up lowers the road's engine speed by the step between ratios. From 3 to 2 at 0.9 of
    // the limit it falls to 0.6, so `downshiftAt` must lie below that or the box would hunt.
    if (r > box.upshiftAt * e.maxRpm && gear_ < top) {
      ++gear_;
      shiftTimer_ = box.shiftTime;
    } else if (r < box.downshiftAt * e.maxRpm && gear_ > 1) {
      --gear_;
      shiftTimer_ = box.shiftTime;
    }
  }
  float fromWheels = wheelRpm();
  float launch = e.idleRpm + throttle * (e.launchRpm * e.maxRpm - e.idleRpm);
  // The higher speed wins: the clutch slips at the launch speed until the wheels catch up.
  rpm_ = std::clamp(std::max(fromWheels, launch), e.idleRpm, e.maxRpm);
  if (shiftTimer_ > 0) return 0;
  float torque = 0;
  if (fromWheels < e.maxRpm)
    torque = throttle * e.peakTorque * e.torqueCurve.Evaluate(rpm_ / e.maxRpm);
  // A closed throttle holds the car back once the clutch is in.
  float engaged = Clamp01((fromWheels - e.idleRpm) / (e.maxRpm - e.idleRpm));
  torque -= (1 - throttle) * e.engineBraking * e.peakTorque * engaged;
  // The ratio's sign turns drive backwards in reverse, and engine braking against the backward
  // roll.
  return torque * Ratio(t) * box.efficiency;
}

}  // namespace vehicle
