// The settings a desktop player expects: the three volumes, the window's size, full screen
// and vsync, and the keys and controller buttons of every driving action. Each change is
// stored in settings.json and applied at once.
#pragma once

#include <array>
#include <optional>
#include <string>

#include "platform/input_bindings.h"
#include "platform/scene.h"
#include "platform/ui_widgets.h"

class PlayerSettingsPanel : public engine::Behaviour {
 public:
  struct BindingRow {
    engine::Ref<engine::Text> keys, pad;
  };
  std::array<BindingRow, std::size(engine::kInputActions)> bindingRows;  // by action
  engine::Ref<engine::Text> masterVolume, musicVolume, effectsVolume;
  engine::Ref<engine::Text> windowSize, fullScreen, vSync;
  engine::Ref<engine::Text> prompt;  // what the panel waits for, if anything

  // By tenths, within 0..1; `key` is one of display_settings' volume keys.
  void AdjustVolume(const char* key, int steps);
  // The next of the offered sizes, after the largest the smallest.
  void NextWindowSize();
  void ToggleFullScreen();
  void ToggleVSync();
  // The next key (or controller button) pressed becomes the action's; Escape gives up.
  void StartRebindKey(engine::InputAction action);
  void StartRebindPad(engine::InputAction action);
  bool waiting() const { return waitingKey_ || waitingPad_; }
  void ResetDefaults();
  // The labels to what is stored.
  void Refresh();

  void OnEnable() override;
  void Update() override;

 private:
  void StopWaiting();
  std::optional<engine::InputAction> waitingKey_, waitingPad_;
};

// An action as the panel names it: "STEER LEFT", "LOOK BACK", …
std::string ActionCaption(engine::InputAction action);
// How a binding reads on the panel: "UpArrow / W", "RightTrigger", "-" for none.
std::string KeysCaption(const engine::ActionBinding& binding);
std::string PadCaption(const engine::ActionBinding& binding);
