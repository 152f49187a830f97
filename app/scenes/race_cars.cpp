/*
 * Turns a garage car into one that can be driven: its stats become the tuning, its size and the
 * chosen paint and rims fill a CarBuild, and vehicle::BuildCar makes the object.
 */
#include "app/scenes/race_cars.h"

#include <algorithm>

#include "app/scenes/car_models.h"
#include "kits/vehicle/car_factory.h"
#include "platform/render.h"

namespace content {

using engine::Color;
using engine::GameObject;
using engine::MakeMaterial;
using engine::Vector3;

vehicle::VehicleTuning RaceTuning(const GarageCar& car) {
  return vehicle::VehicleTuning::FromStats(car.speed, car.acceleration, car.handling, car.braking);
}

engine::GameObject& BuildRaceCar(int index, const vehicle::Pose& pose, bool player) {
  // Done before any lookup, so -1 gives the first car throughout, paint and rims included.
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
  const CarModel& model = GarageCarModel(index);
  b.rimBars = model.rimBars;
  Vector3 size = car.size;
  Color paint = b.paint;
  // The model is captured by reference and must outlive the callback; size and paint are copies.
  b.body = [&model, size, paint](GameObject& visual, const vehicle::CarLayout&) {
    BuildCarBody(visual, model, MakeMaterial("Body", paint), size.x, size.z);
  };
  return vehicle::BuildCar(b);
}

}  // namespace content
