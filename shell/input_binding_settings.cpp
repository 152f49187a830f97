/*
 * Keeps the control bindings in use and their stored copies in step. Load() starts each action
 * from its default and replaces the parts for which usable names are stored. The rebind calls work
 * the other way: they change the bindings in use first, then store each action that differs from
 * its stored text.
 */
#include "shell/input_binding_settings.h"

#include <sstream>

#include "platform/log.h"
#include "platform/settings.h"

namespace input_binding_settings {

using namespace engine;

namespace {

// Joins the names with the space that Load() splits on; no keys gives an empty text, which Load()
// takes as a choice.
std::string KeysText(const std::vector<KeyCode>& keys) {
  std::string out;
  for (KeyCode k : keys) out += (out.empty() ? "" : " ") + KeyCodeName(k);
  return out;
}

void Store(InputAction a) {
  const ActionBinding& b = InputBindings::Get(a);
  PlayerPrefs::SetString(KeyBindingKey(a), KeysText(b.keys));
  PlayerPrefs::SetString(PadBindingKey(a), b.padButton);
}

// Stores the actions whose binding differs from what is stored.
void StoreChanged() {
  // Binding one action can take the key or button from another, so every action is compared, not
  // just the one rebound.
  for (InputAction a : kInputActions) {
    const ActionBinding& b = InputBindings::Get(a);
    // "\x01" comes back when nothing is stored and matches no binding text, so an action never
    // stored counts as changed even if its binding is empty.
    if (PlayerPrefs::GetString(KeyBindingKey(a), "\x01") != KeysText(b.keys) ||
        PlayerPrefs::GetString(PadBindingKey(a), "\x01") != b.padButton)
      Store(a);
  }
}

}  // namespace

std::string KeyBindingKey(InputAction a) {
  return std::string("KeyBinding_") + InputActionName(a);
}
std::string PadBindingKey(InputAction a) {
  return std::string("PadBinding_") + InputActionName(a);
}

void Load() {
  for (InputAction a : kInputActions) {
    ActionBinding b = InputBindings::Default(a);
    if (PlayerPrefs::HasKey(KeyBindingKey(a))) {
      std::istringstream words(PlayerPrefs::GetString(KeyBindingKey(a)));
      std::vector<KeyCode> keys;
      std::string word;
      bool unknown = false;
      while (words >> word) {
        auto key = KeyCodeFromName(word);
        // Mouse0 is refused like an unknown name: "UpArrow Mouse0" leaves UpArrow, while "Mouse0"
        // alone keeps the default keys.
        if (key && *key != KeyCode::Mouse0) {
          keys.push_back(*key);
        } else {
          unknown = true;
          Debug::LogWarning("settings: \"" + word + "\" in " + KeyBindingKey(a) +
                            " is not a key; it is left out");
        }
      }
      // An empty list is a choice (no key); one that named only unknown keys is not.
      if (!keys.empty() || !unknown) b.keys = keys;
    }
    if (PlayerPrefs::HasKey(PadBindingKey(a))) {
      std::string pad = PlayerPrefs::GetString(PadBindingKey(a));
      // An empty text is a stored choice of no button, so it replaces the default without a
      // warning.
      if (pad.empty() || IsPadButtonName(pad))
        b.padButton = pad;
      else
        Debug::LogWarning("settings: \"" + pad + "\" in " + PadBindingKey(a) +
                          " is not a controller button; it is left out");
    }
    InputBindings::Set(a, b);
  }
}

void RebindKey(InputAction action, KeyCode key) {
  InputBindings::BindKey(action, key);
  StoreChanged();
}

void RebindPadButton(InputAction action, const std::string& padButton) {
  if (!IsPadButtonName(padButton)) return;
  InputBindings::BindPadButton(action, padButton);
  StoreChanged();
}

void ForgetAll() {
  for (InputAction a : kInputActions) {
    PlayerPrefs::DeleteKey(KeyBindingKey(a));
    PlayerPrefs::DeleteKey(PadBindingKey(a));
  }
  InputBindings::ResetAll();
}

}  // namespace input_binding_settings
