// The player's controls: which keys and which controller button do each driving action.
// The window reports controller buttons as virtual buttons named "Pad" + the button's name
// ("PadA", "PadDPadLeft", "PadRightTrigger" for a trigger pulled past half), so scripts and
// tests can press them too.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/input.h"

namespace engine {

enum class InputAction { SteerLeft, SteerRight, Throttle, Brake, Handbrake, Pause, LookBack };
inline constexpr InputAction kInputActions[] = {
    InputAction::SteerLeft, InputAction::SteerRight, InputAction::Throttle, InputAction::Brake,
    InputAction::Handbrake, InputAction::Pause,      InputAction::LookBack};

const char* InputActionName(InputAction action);  // "SteerLeft", …
std::optional<InputAction> InputActionFromName(const std::string& name);

// The controller buttons a binding can name, as the window reports them.
const std::vector<std::string>& PadButtonNames();
bool IsPadButtonName(const std::string& name);
// The virtual button a controller button raises: "Pad" + its name.
std::string PadVirtualButton(const std::string& padButton);

struct ActionBinding {
  std::vector<KeyCode> keys;
  std::string padButton;  // empty: none
  bool operator==(const ActionBinding&) const = default;
};

class InputBindings {
 public:
  static ActionBinding Default(InputAction action);
  // The binding in use (the defaults until set).
  static const ActionBinding& Get(InputAction action);
  static void Set(InputAction action, ActionBinding binding);
  // Binds `key` to `action` alone; any other action that had it loses it, so one key never
  // does two things.
  static void BindKey(InputAction action, KeyCode key);
  static void BindPadButton(InputAction action, const std::string& padButton);
  static void ResetAll();
};

namespace Input {
// Held, pressed this frame, released this frame: by any bound key or the bound pad button.
bool GetAction(InputAction action);
bool GetActionDown(InputAction action);
bool GetActionUp(InputAction action);
// 0..1: 1 while a key or button is held; a bound trigger gives its own travel.
float GetActionValue(InputAction action);
}  // namespace Input

}  // namespace engine
