#include "kits/racing/driver_skill.h"

#include <algorithm>

#include "kits/vehicle/path_driver.h"
#include "platform/math.h"

namespace racing {

namespace Mathf = engine::Mathf;

namespace {
// The two ends; Medium is halfway. Easy leaves a clear margin in every corner and on every
// straight, so that a player who keeps the car on the road beats it; Hard drives as the
// driver's own tuning allows without running wide.
constexpr DriverSkill kEasy{0.5f, 4.0f, 0.72f, 0.8f, 12};
constexpr DriverSkill kHard{0.8f, 6.0f, 1.0f, 1.0f, 22};
}  // namespace

DriverSkill DriverSkill::ForPace(float pace) {
  float t = Mathf::Clamp01(pace);
  auto mix = [t](float a, float b) { return a + (b - a) * t; };
  return {mix(kEasy.gripUse, kHard.gripUse), mix(kEasy.brakeDeceleration, kHard.brakeDeceleration),
          mix(kEasy.throttle, kHard.throttle), mix(kEasy.topSpeedShare, kHard.topSpeedShare),
          mix(kEasy.driftAngle, kHard.driftAngle)};
}

float DriverSkill::PaceOf(AiDifficulty difficulty, float customPace) {
  switch (difficulty) {
    case AiDifficulty::Easy:
      return 0;
    case AiDifficulty::Medium:
      return 0.5f;
    case AiDifficulty::Hard:
      return 1;
    case AiDifficulty::Custom:
      break;
  }
  return Mathf::Clamp01(customPace);
}

DriverSkill DriverSkill::For(AiDifficulty difficulty, float customPace) {
  return ForPace(PaceOf(difficulty, customPace));
}

void DriverSkill::ApplyTo(vehicle::PathDriver& driver, float topSpeed) const {
  driver.gripUse = gripUse;
  driver.brakeDeceleration = brakeDeceleration;
  driver.maxThrottle = throttle;
  driver.maxSpeed = std::max(5.0f, topSpeed * topSpeedShare);
}

}  // namespace racing
