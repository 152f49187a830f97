// The garage's cars as the race scene drives them: each car's four stat bars make its
// vehicle tuning, and it is built with the garage's paint and its own size.
#pragma once

#include "app/scenes/garage_cars.h"
#include "kits/vehicle/pose.h"
#include "kits/vehicle/vehicle_tuning.h"
#include "platform/scene.h"

namespace content {

vehicle::VehicleTuning RaceTuning(const GarageCar& car);

// Garage car `index` (in "SelectedVehicle" order, clamped to the list) put down at `pose`;
// the player's car takes the player's input.
engine::GameObject& BuildRaceCar(int index, const vehicle::Pose& pose, bool player);

}  // namespace content
