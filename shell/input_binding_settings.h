// The player's control bindings in settings.json: "KeyBinding_<action>" holds the keys'
// names separated by spaces ("UpArrow W"), "PadBinding_<action>" the controller button's
// ("RightTrigger"); an action with neither stored keeps its default.
#pragma once

#include <string>

#include "platform/input_bindings.h"

namespace input_binding_settings {

std::string KeyBindingKey(engine::InputAction action);  // "KeyBinding_Throttle"
std::string PadBindingKey(engine::InputAction action);  // "PadBinding_Throttle"

// The stored bindings into use. A name that is not a key or a controller button is left
// out with a warning; keys that name nothing usable leave the default.
void Load();
// Binds, stores every action the change touched (one key or button does one thing) and
// applies at once.
void RebindKey(engine::InputAction action, engine::KeyCode key);
void RebindPadButton(engine::InputAction action, const std::string& padButton);
// Deletes every stored binding; the defaults apply.
void ForgetAll();

}  // namespace input_binding_settings
