// Which lane controls the input manager reads: a tap on the on-screen arrows turns to the
// virtual buttons, an arrow key back to the keyboard, as on a phone with a keyboard attached.
#pragma once

#include "endless/input_manager.h"
#include "platform/input.h"
#include "platform/scene.h"

class ControlSource : public engine::Behaviour {
 public:
  // Called by the on-screen arrows before they raise their virtual button.
  static void UseTouch() {
    if (auto* input = InputManager::Instance()) input->keyboardControls = false;
  }
  void Update() override {
    using engine::KeyCode;
    if (engine::Input::GetKeyDown(KeyCode::LeftArrow) ||
        engine::Input::GetKeyDown(KeyCode::RightArrow))
      if (auto* input = InputManager::Instance()) input->keyboardControls = true;
  }
};
