// Which lane controls the input manager reads: a tap on the on-screen arrows turns to the
// virtual buttons, a steering key back to the keyboard, as on a phone with a keyboard attached.
#pragma once

#include "endless/input_manager.h"
#include "platform/input_bindings.h"
#include "platform/scene.h"

class ControlSource : public engine::Behaviour {
 public:
  // Called by the on-screen arrows before they raise their virtual button.
  static void UseTouch() {
    if (auto* input = InputManager::Instance()) input->keyboardControls = false;
  }
  // Runs before the input manager's own update (the scene adds it first), so the press that
  // switches the source is the one that changes lane.
  void Update() override {
    auto* input = InputManager::Instance();
    if (!input) return;
    if (engine::Input::GetActionDown(engine::InputAction::SteerLeft) ||
        engine::Input::GetActionDown(engine::InputAction::SteerRight))
      input->keyboardControls = true;
    // A finger (or the mouse in the window) held on an on-screen arrow.
    else if (engine::Input::GetButtonDown("LEFT") || engine::Input::GetButtonDown("RIGHT"))
      input->keyboardControls = false;
  }
};
