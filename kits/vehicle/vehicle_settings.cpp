/*
 * Hands out the settings service held by the current engine.
 */
#include "kits/vehicle/vehicle_settings.h"

namespace vehicle {

VehicleSettings& VehicleSettings::Instance() {
  return engine::Engine::Current().GetService<VehicleSettings>();
}

}  // namespace vehicle
