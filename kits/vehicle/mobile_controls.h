// The on-screen driving controls, laid out on a canvas and shown for the mobile control type
// in use: the pedals ("GAS", "BRAKE", "HANDBRAKE") always, the arrow buttons ("LEFT",
// "RIGHT") for touch buttons, the steering wheel for the wheel. Tilt needs no more than the
// pedals. The objects are named after the virtual buttons they raise.
#pragma once

#include "platform/scene.h"

namespace engine {
class RectTransform;
}

namespace vehicle {

class PlayerCarInput;

class MobileControls : public engine::Behaviour {
 public:
  // Builds the controls under `canvas` (an object with a canvas or below one) and hands the
  // wheel to `input`, which may be null and set later.
  static MobileControls& Build(engine::Transform& canvas, PlayerCarInput* input);

  engine::Ref<PlayerCarInput> input;
  engine::Ref<engine::GameObject> pedals, arrows, wheel;

  void Update() override;
};

}  // namespace vehicle
