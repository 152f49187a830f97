// Moves a car body's centre of mass to an authored point, keeping its inertia consistent
// (the parallel-axis shift), and registers the car with the vehicle registry as a car with
// two front and two rear wheels.
#pragma once

#include "platform/math.h"
#include "platform/scene.h"

class VehicleSimpleTest : public engine::Behaviour {
 public:
  engine::Vector3 centerOfMass;  // in the body's local space

  void OnEnable() override;
  void Start() override;

 private:
  void MoveCentreOfMass();
};
