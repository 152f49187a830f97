/*
 * Maps driving actions to keys and a controller button, and reports whether an action is held, has
 * just changed, or how far it is pressed. The bindings live in a service of the current engine,
 * made with the defaults on first use, so a new engine starts from the defaults. Queries fetch the
 * binding, try its keys first, then look up its controller button under the "Pad" name.
 */
#include "platform/input_bindings.h"

#include <algorithm>
#include <array>

#include "platform/engine.h"

namespace engine {

namespace {

constexpr size_t kActionCount = std::size(kInputActions);

class BindingService : public Service {
 public:
  // Indexed by the action's enum value, so the enum must run from 0 without gaps and kInputActions
  // must list every action; the list also sets the array's size.
  std::array<ActionBinding, kActionCount> bindings;
  BindingService() { Reset(); }
  void Reset() {
    for (InputAction a : kInputActions)
      bindings[static_cast<size_t>(a)] = InputBindings::Default(a);
  }
};
BindingService& Bindings() {
  return Engine::Current().GetService<BindingService>();
}

// These two names serve both as buttons and as axes, which lets GetActionValue pass the button's
// name straight to GetAxis.
bool IsTrigger(const std::string& pad) {
  return pad == "LeftTrigger" || pad == "RightTrigger";
}

}  // namespace

const char* InputActionName(InputAction a) {
  switch (a) {
    case InputAction::SteerLeft:
      return "SteerLeft";
    case InputAction::SteerRight:
      return "SteerRight";
    case InputAction::Throttle:
      return "Throttle";
    case InputAction::Brake:
      return "Brake";
    case InputAction::Handbrake:
      return "Handbrake";
    case InputAction::Pause:
      return "Pause";
    case InputAction::LookBack:
      return "LookBack";
  }
  return "";
}

std::optional<InputAction> InputActionFromName(const std::string& name) {
  // Matches against InputActionName, so the two directions cannot drift apart. Case matters, and
  // an unknown or empty name gives nullopt.
  for (InputAction a : kInputActions)
    if (name == InputActionName(a)) return a;
  return std::nullopt;
}

const std::vector<std::string>& PadButtonNames() {
  static const std::vector<std::string> names = {"A",
                                                 "B",
                                                 "X",
                                                 "Y",
                                                 "Back",
                                                 "Start",
                                                 "LeftStick",
                                                 "RightStick",
                                                 "LeftShoulder",
                                                 "RightShoulder",
                                                 "DPadUp",
                                                 "DPadDown",
                                                 "DPadLeft",
                                                 "DPadRight",
                                                 "LeftTrigger",
                                                 "RightTrigger"};
  return names;
}

bool IsPadButtonName(const std::string& name) {
  const auto& names = PadButtonNames();
  return std::find(names.begin(), names.end(), name) != names.end();
}

std::string PadVirtualButton(const std::string& padButton) {
  return "Pad" + padButton;
}

ActionBinding InputBindings::Default(InputAction a) {
  switch (a) {
    case InputAction::SteerLeft:
      return {{KeyCode::LeftArrow, KeyCode::A}, "DPadLeft"};
    case InputAction::SteerRight:
      return {{KeyCode::RightArrow, KeyCode::D}, "DPadRight"};
    case InputAction::Throttle:
      return {{KeyCode::UpArrow, KeyCode::W}, "RightTrigger"};
    case InputAction::Brake:
      return {{KeyCode::DownArrow, KeyCode::S}, "LeftTrigger"};
    case InputAction::Handbrake:
      return {{KeyCode::Space}, "X"};
    case InputAction::Pause:
      return {{KeyCode::P}, "Start"};
    case InputAction::LookBack:
      return {{KeyCode::C}, "Y"};
  }
  return {};
}

// The reference points into the service's array, so a later Set, BindKey, BindPadButton or
// ResetAll shows through it.
const ActionBinding& InputBindings::Get(InputAction a) {
  return Bindings().bindings[static_cast<size_t>(a)];
}

void InputBindings::Set(InputAction a, ActionBinding binding) {
  // Stores the binding as given; unlike BindKey, it does not take the keys away from other
  // actions.
  Bindings().bindings[static_cast<size_t>(a)] = std::move(binding);
}

void InputBindings::BindKey(InputAction action, KeyCode key) {
  // Binding A to Throttle leaves SteerLeft with LeftArrow alone, and Throttle with A alone: its
  // former UpArrow and W are replaced, not added to.
  for (ActionBinding& b : Bindings().bindings) std::erase(b.keys, key);
  Bindings().bindings[static_cast<size_t>(action)].keys = {key};
}

void InputBindings::BindPadButton(InputAction action, const std::string& padButton) {
  // An unknown name changes nothing, so the action keeps the button it had.
  if (!IsPadButtonName(padButton)) return;
  // The button moves rather than being shared: giving "X" to Pause leaves Handbrake with no
  // controller button, though Space still works.
  for (ActionBinding& b : Bindings().bindings)
    if (b.padButton == padButton) b.padButton.clear();
  Bindings().bindings[static_cast<size_t>(action)].padButton = padButton;
}

void InputBindings::ResetAll() {
  Bindings().Reset();
}

namespace Input {

bool GetAction(InputAction a) {
  const ActionBinding& b = InputBindings::Get(a);
  for (KeyCode k : b.keys)
    if (GetKey(k)) return true;
  // The empty check keeps an action without a controller button from asking for a virtual button
  // called plain "Pad".
  return !b.padButton.empty() && GetButton(PadVirtualButton(b.padButton));
}

bool GetActionDown(InputAction a) {
  const ActionBinding& b = InputBindings::Get(a);
  // Edges are per key, not per action: pressing W while UpArrow is already held reads as a new
  // press of Throttle.
  for (KeyCode k : b.keys)
    if (GetKeyDown(k)) return true;
  return !b.padButton.empty() && GetButtonDown(PadVirtualButton(b.padButton));
}

bool GetActionUp(InputAction a) {
  const ActionBinding& b = InputBindings::Get(a);
  // Likewise, letting go of one bound key reads as a release even while another keeps GetAction
  // true.
  for (KeyCode k : b.keys)
    if (GetKeyUp(k)) return true;
  return !b.padButton.empty() && GetButtonUp(PadVirtualButton(b.padButton));
}

float GetActionValue(InputAction a) {
  const ActionBinding& b = InputBindings::Get(a);
  // A held key wins over the trigger and gives full value, whatever the trigger's travel.
  for (KeyCode k : b.keys)
    if (GetKey(k)) return 1;
  if (b.padButton.empty()) return 0;
  bool held = GetButton(PadVirtualButton(b.padButton));
  // A trigger reads its travel; pressed with no travel (by a script) it counts as full.
  if (IsTrigger(b.padButton)) {
    // SetAxis does not limit the range, so it is done here. A travel of 0.3 returns 0.3 even if
    // the virtual button is not held.
    float travel = std::clamp(GetAxis(b.padButton), 0.0f, 1.0f);
    if (travel > 0) return travel;
  }
  return held ? 1.0f : 0.0f;
}

}  // namespace Input

}  // namespace engine
