// Draws the wheels where the wheel set has them: each pivot at its suspension's travel,
// turned by the steering and spun by the wheel's speed.
#pragma once

#include <vector>

#include "platform/scene.h"

namespace vehicle {

class WheelSet;

class WheelVisuals : public engine::Behaviour {
 public:
  engine::Ref<WheelSet> wheelSet;
  // One pivot per wheel, children of the car's drawn body, in the wheel set's order.
  std::vector<engine::Ref<engine::Transform>> pivots;
  // Drawn this much further out than the wheel's mount on either side (m), so the tyres show
  // beside a body wider than the car's track.
  float widen = 0;

  void LateUpdate() override;
};

}  // namespace vehicle
