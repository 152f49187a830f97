#include "app/scenes/race_cars.h"

#include <algorithm>

#include "kits/vehicle/car_factory.h"

namespace content {

vehicle::VehicleTuning RaceTuning(const GarageCar& car) {
  return vehicle::VehicleTuning::FromStats(car.speed, car.acceleration, car.handling, car.braking);
}

engine::GameObject& BuildRaceCar(int index, const vehicle::Pose& pose, bool player) {
  index = std::clamp(index, 0, kCarCount - 1);
  const GarageCar& car = GarageCars()[index];
  vehicle::CarBuild b;
  b.name = car.name;
  b.tuning = RaceTuning(car);
  b.size = car.size;
  b.paint = ChosenPaint(index);
  b.rims = ChosenRims(index);
  b.pose = pose;
  b.player = player;
  return vehicle::BuildCar(b);
}

}  // namespace content
