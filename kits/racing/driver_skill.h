// How hard an opponent drives, from Easy to Hard: how much of its car's grip it dares to use
// in a corner, how late it brakes, how far it opens the throttle and how close to the car's
// top speed it goes. A pace of 0 is Easy, 0.5 Medium and 1 Hard; Custom is the track's own
// pace. The autopilot is the Hard driver.
#pragma once

#include "kits/racing/race_type.h"

namespace vehicle {
class PathDriver;
}

namespace racing {

struct DriverSkill {
  float gripUse = 0.8f;         // share of the sideways grip a corner is planned for
  float brakeDeceleration = 6;  // m/s² the driver plans its braking with
  float throttle = 1;           // the most throttle it opens
  float topSpeedShare = 1;      // of the car's top speed, the fastest it plans for
  // How the driver's cornering shows in a drift race's score: the slip angle (degrees) it
  // is scored as holding when it corners at the grip it plans for.
  float driftAngle = 17;

  static DriverSkill ForPace(float pace);  // 0..1, clamped
  static DriverSkill For(AiDifficulty difficulty, float customPace);
  static float PaceOf(AiDifficulty difficulty, float customPace);

  // Onto a driver of a car with `topSpeed` (m/s).
  void ApplyTo(vehicle::PathDriver& driver, float topSpeed) const;
};

}  // namespace racing
