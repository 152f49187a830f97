// Builds a drivable car: a body with box colliders and a low centre of mass, four ray-cast
// wheels, the controller, the drawn body and wheels (blended between physics steps), its
// sounds and its recovery. The car object's origin is on the road under the middle of the
// car, so a pose on the road surface puts it down on its wheels.
#pragma once

#include <functional>
#include <string>

#include "kits/vehicle/pose.h"
#include "kits/vehicle/vehicle_tuning.h"
#include "platform/math.h"
#include "platform/scene.h"

namespace vehicle {

// Where the wheels go for a body of this size (front left, front right, rear left, rear
// right), body-local, at the top of their travel.
struct CarLayout {
  engine::Vector3 mounts[4];
  float clearance = 0.18f;     // body bottom above the road
  float centreOfMass = 0.42f;  // above the road
  // Ahead of the middle: more weight on the front wheels makes the car understeer at the
  // limit, as a road car is set up to.
  float centreOfMassAhead = 0.15f;
};
struct CarBuild {
  std::string name = "Car";
  VehicleTuning tuning;
  engine::Vector3 size{1.8f, 0.55f, 4.0f};  // width, body height, length (m)
  engine::Color paint{0.8f, 0.1f, 0.1f, 1};
  engine::Color rims{0.8f, 0.8f, 0.8f, 1};
  Pose pose;
  // The player's car: tagged "Player", driven by the player's input.
  bool player = false;
  // Draws the body under the car's visual object in place of the plain boxes (the game's
  // own model); the wheels stay the kit's.
  std::function<void(engine::GameObject& visual, const CarLayout& layout)> body;
  int rimBars = 1;  // bars across each rim
};

CarLayout LayoutFor(engine::Vector3 size, const VehicleTuning& tuning);

// The car as a template (its pose is where it is instantiated), and the car built at its pose.
// Either way the car is in the vehicle registry, front wheels 0-1 and rear wheels 2-3.
engine::Prefab CarPrefab(const CarBuild& build);
engine::GameObject& BuildCar(const CarBuild& build);

}  // namespace vehicle
