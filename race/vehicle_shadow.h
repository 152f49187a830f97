// Lays a shadow object flat on the ground under a car's wheels, every frame: at the mean of
// the wheels' contact points, raised along their mean ground normal, facing the car's way.
#pragma once

#include "kits/vehicle/wheel_set.h"
#include "platform/scene.h"

class VehicleShadow : public engine::Behaviour {
 public:
  engine::Ref<vehicle::WheelSet> wheelRay;
  float offset = 0.05f;  // m above the ground along its normal

  void Update() override;
};
