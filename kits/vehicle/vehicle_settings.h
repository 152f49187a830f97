// The vehicle kit's global settings: how a touch-screen player steers. Per engine, so a new
// game (or test) starts from the defaults.
#pragma once

#include "platform/engine.h"

namespace vehicle {

enum class MobileControllerType { TouchScreen = 0, Tilt = 1, SteeringWheel = 2 };

class VehicleSettings : public engine::Service {
 public:
  static VehicleSettings& Instance();

  MobileControllerType mobileControllerType = MobileControllerType::TouchScreen;
};

}  // namespace vehicle
