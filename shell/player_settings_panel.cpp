/*
 * Changes volumes, display options and bindings, and redraws the labels from the current settings
 * after each change. A rebind spans several frames: a start method notes the action and shows the
 * prompt, then Update polls input until a press or Escape ends the wait. At most one of the two
 * waiting fields is set, because each start method clears the other.
 */
#include "shell/player_settings_panel.h"

#include <cmath>

#include "platform/input.h"
#include "platform/time.h"
#include "shell/display_settings.h"
#include "shell/input_binding_settings.h"

using namespace engine;

std::string ActionCaption(InputAction a) {
  static const char* const kCaptions[] = {"STEER LEFT", "STEER RIGHT", "THROTTLE", "BRAKE",
                                          "HANDBRAKE",  "PAUSE",       "LOOK BACK"};
  // The action's numeric value indexes the table, so the captions must follow the enumeration's
  // order; the assertion catches a wrong count but not a wrong order.
  static_assert(std::size(kCaptions) == std::size(kInputActions));
  return kCaptions[static_cast<size_t>(a)];
}

std::string KeysCaption(const ActionBinding& b) {
  std::string out;
  for (KeyCode k : b.keys) out += (out.empty() ? "" : " / ") + KeyCodeName(k);
  return out.empty() ? "-" : out;
}

std::string PadCaption(const ActionBinding& b) {
  return b.padButton.empty() ? "-" : b.padButton;
}

namespace {

std::string Percent(const char* key) {
  // Rounds instead of truncating, so a product just under 70 still reads "70%".
  return std::to_string(static_cast<int>(std::lround(display_settings::Volume(key) * 100))) + "%";
}

void Show(const Ref<Text>& label, const std::string& text) {
  // An unset label is skipped, so a panel works with only some of its labels assigned.
  if (label) label->text = text;
}

// The keys a player may bind: every key but the back key and the mouse.
bool Bindable(KeyCode k) {
  return k != KeyCode::None && k != KeyCode::Escape && k != KeyCode::Mouse0;
}

}  // namespace

void PlayerSettingsPanel::AdjustVolume(const char* key, int steps) {
  float now = display_settings::Volume(key);
  // Rounding to whole tenths keeps float error from building up over repeated steps: 0.7 plus one
  // step is rounded to 8, then stored as 0.8.
  display_settings::SetVolume(key, std::round((now + 0.1f * steps) * 10.0f) / 10.0f);
  Refresh();
}

void PlayerSettingsPanel::NextWindowSize() {
  const auto& sizes = display_settings::kWindowSizes;
  // Index 0 stands when the current size is none of the offered ones. After the last size the
  // remainder wraps around: with three sizes, (2 + 1) % 3 is 0.
  size_t next = 0;
  for (size_t i = 0; i < sizes.size(); ++i)
    if (sizes[i].first == Screen::windowedWidth() && sizes[i].second == Screen::windowedHeight())
      next = (i + 1) % sizes.size();
  display_settings::SetWindowedSize(sizes[next].first, sizes[next].second);
  Refresh();
}

void PlayerSettingsPanel::ToggleFullScreen() {
  display_settings::SetFullScreen(!Screen::fullScreen());
  Refresh();
}

void PlayerSettingsPanel::ToggleVSync() {
  display_settings::SetVSync(!Screen::vSync());
  Refresh();
}

void PlayerSettingsPanel::StartRebindKey(InputAction action) {
  waitingPad_.reset();
  waitingKey_ = action;
  Show(prompt, "PRESS A KEY FOR " + ActionCaption(action) + " (ESCAPE: KEEP)");
}

void PlayerSettingsPanel::StartRebindPad(InputAction action) {
  waitingKey_.reset();
  waitingPad_ = action;
  Show(prompt, "PRESS A CONTROLLER BUTTON FOR " + ActionCaption(action) + " (ESCAPE: KEEP)");
}

void PlayerSettingsPanel::StopWaiting() {
  waitingKey_.reset();
  waitingPad_.reset();
  Show(prompt, "");
}

void PlayerSettingsPanel::ResetDefaults() {
  // A pending wait ends first, otherwise the next press would still rebind an action after the
  // reset.
  StopWaiting();
  display_settings::ResetToDefaults();
  Refresh();
}

void PlayerSettingsPanel::Refresh() {
  Show(masterVolume, Percent(display_settings::kMasterVolumeKey));
  Show(musicVolume, Percent(display_settings::kMusicVolumeKey));
  Show(effectsVolume, Percent(display_settings::kEffectsVolumeKey));
  Show(windowSize,
       std::to_string(Screen::windowedWidth()) + " x " + std::to_string(Screen::windowedHeight()));
  Show(fullScreen, Screen::fullScreen() ? "ON" : "OFF");
  Show(vSync, Screen::vSync() ? "ON" : "OFF");
  for (InputAction a : kInputActions) {
    // Rows, like captions, are found by the action's numeric value.
    const BindingRow& row = bindingRows[static_cast<size_t>(a)];
    Show(row.keys, KeysCaption(InputBindings::Get(a)));
    Show(row.pad, PadCaption(InputBindings::Get(a)));
  }
}

void PlayerSettingsPanel::OnEnable() {
  StopWaiting();
  Refresh();
}

void PlayerSettingsPanel::Update() {
  if (!waiting()) return;
  // Escape is tested before either scan, so it cancels both kinds of wait.
  if (Input::GetKeyDown(KeyCode::Escape)) {
    StopWaiting();
    return;
  }
  if (waitingKey_) {
    // The scan covers the enumeration from None to Mouse0, so a key valued outside that range
    // would go unnoticed. If two keys go down in the same frame, the lower value wins.
    for (int i = static_cast<int>(KeyCode::None); i <= static_cast<int>(KeyCode::Mouse0); ++i) {
      auto k = static_cast<KeyCode>(i);
      if (!Bindable(k) || !Input::GetKeyDown(k)) continue;
      input_binding_settings::RebindKey(*waitingKey_, k);
      // Ending the wait before returning makes one press bind one action; a second key must be
      // asked for again.
      StopWaiting();
      Refresh();
      return;
    }
  } else if (waitingPad_) {
    for (const std::string& pad : PadButtonNames()) {
      if (!Input::GetButtonDown(PadVirtualButton(pad))) continue;
      input_binding_settings::RebindPadButton(*waitingPad_, pad);
      StopWaiting();
      Refresh();
      return;
    }
  }
}
