/*
 * Lays the settings page out as a full-screen overlay with one box in it, and connects its
 * controls to a PlayerSettingsPanel component on that overlay. The value texts are created empty
 * and handed to the panel's fields, so the panel decides what they read. A button callback carries
 * a Ref to the panel and tests it before calling, which covers a click arriving after the panel
 * has gone. The overlay is returned inactive: the caller activates it to open the page, and CLOSE
 * merely deactivates it, so the page is built once and reused.
 */
#include "app/scenes/player_settings_page.h"

#include <string>

#include "app/scenes/menu_widgets.h"
#include "shell/display_settings.h"
#include "shell/player_settings_panel.h"

using namespace engine;
using namespace content::widgets;

namespace content {

namespace {

// The label is a pointer to member, so one loop can store each row's value text in a different
// field of the panel.
struct VolumeRow {
  const char* caption;
  const char* key;
  const char* name;  // of the buttons: AdjustMusicVolume(-1) …
  Ref<Text> PlayerSettingsPanel::*label;
};
const VolumeRow kVolumeRows[] = {
    {"MASTER", display_settings::kMasterVolumeKey, "Master", &PlayerSettingsPanel::masterVolume},
    {"MUSIC", display_settings::kMusicVolumeKey, "Music", &PlayerSettingsPanel::musicVolume},
    {"EFFECTS", display_settings::kEffectsVolumeKey, "Effects",
     &PlayerSettingsPanel::effectsVolume}};

// A caption and a button that shows the current value and changes it.
Text* SwitchRow(GameObject& box, const std::string& caption, const std::string& name, float y,
                std::function<void()> onClick) {
  Label(box, name + "Label", caption, {-440, y}, {200, 50}, 24, TextAnchor::MiddleLeft);
  Button& b =
      MakeButton(box, name, "", {-220, y}, {240, 54}, std::move(onClick), palette::kGrey, 24);
  // The button itself is made with an empty text; this child shows the value, and it is returned
  // so that the caller can keep it in the panel.
  return &Label(b.gameObject(), "Caption", "", {0, 0}, {240, 54}, 24);
}

}  // namespace

GameObject& BuildPlayerSettings(GameObject& parent) {
  GameObject& overlay = FullPanel(parent, "PlayerSettingsPanel", palette::kDim);
  GameObject& box = Panel(overlay, "Box", {0, 0}, {1180, 680}, palette::kPanel);
  Label(box, "Title", "SOUND, WINDOW AND CONTROLS", {0, 295}, {1100, 60}, 36).bold = true;
  auto& panel = overlay.AddComponent<PlayerSettingsPanel>();
  Ref<PlayerSettingsPanel> p(panel);

  // The running y places both groups of the left column: volumes at 210, 135 and 60, then the
  // switches at -15, -90 and -165.
  float y = 210;
  for (const VolumeRow& row : kVolumeRows) {
    Label(box, std::string(row.name) + "VolumeLabel", row.caption, {-440, y}, {200, 50}, 24,
          TextAnchor::MiddleLeft);
    // The callbacks keep this pointer and not a copy of the text, so a key must stay valid for as
    // long as the page exists.
    const char* key = row.key;
    MakeButton(box, std::string("Adjust") + row.name + "Volume(-1)", "-", {-310, y}, {60, 54},
               [p, key] {
                 if (p) p->AdjustVolume(key, -1);
               });
    panel.*row.label = &Label(box, std::string(row.name) + "Volume", "", {-220, y}, {110, 50}, 26);
    MakeButton(box, std::string("Adjust") + row.name + "Volume(1)", "+", {-130, y}, {60, 54},
               [p, key] {
                 if (p) p->AdjustVolume(key, 1);
               });
    y -= 75;
  }
  panel.windowSize = SwitchRow(box, "WINDOW", "NextWindowSize", y, [p] {
    if (p) p->NextWindowSize();
  });
  y -= 75;
  panel.fullScreen = SwitchRow(box, "FULL SCREEN", "ToggleFullScreenSetting", y, [p] {
    if (p) p->ToggleFullScreen();
  });
  y -= 75;
  panel.vSync = SwitchRow(box, "VSYNC", "ToggleVSync", y, [p] {
    if (p) p->ToggleVSync();
  });

  // The captions start clear of the left column and end before the key buttons.
  Label(box, "ControlsTitle", "CONTROLS", {25, 225}, {180, 40}, 24, TextAnchor::MiddleLeft);
  Label(box, "KeyTitle", "KEY", {230, 225}, {220, 40}, 22);
  Label(box, "PadTitle", "CONTROLLER", {460, 225}, {200, 40}, 22);
  y = 170;
  // Rows step down 58 units from 170, and the prompt's top edge is at -205. A seventh row, centred
  // at -178, ends at -202 and still fits; an eighth would run into the prompt.
  for (InputAction a : kInputActions) {
    const std::string name = InputActionName(a);
    Label(box, name + "Label", ActionCaption(a), {25, y}, {180, 44}, 22, TextAnchor::MiddleLeft);
    Button& key = MakeButton(
        box, "RebindKey(" + name + ")", "", {230, y}, {220, 48},
        [p, a] {
          if (p) p->StartRebindKey(a);
        },
        palette::kGrey, 20);
    Button& pad = MakeButton(
        box, "RebindPad(" + name + ")", "", {460, y}, {200, 48},
        [p, a] {
          if (p) p->StartRebindPad(a);
        },
        palette::kGrey, 20);
    // The action's own value is the index, not the loop's position, so reordering kInputActions
    // moves the rows on screen without mixing up the bindings. bindingRows needs a slot for each
    // value in the list.
    auto& row = panel.bindingRows[static_cast<size_t>(a)];
    row.keys = &Label(key.gameObject(), "Caption", "", {0, 0}, {220, 48}, 20);
    row.pad = &Label(pad.gameObject(), "Caption", "", {0, 0}, {200, 48}, 20);
    y -= 58;
  }
  panel.prompt = &Label(box, "Prompt", "", {0, -225}, {1100, 40}, 24);
  panel.prompt->color = palette::kGold;

  MakeButton(
      box, "ResetPlayerSettings", "RESET TO DEFAULTS", {-180, -290}, {320, 64},
      [p] {
        if (p) p->ResetDefaults();
      },
      palette::kBad, 24);
  // CLOSE needs the overlay and not the panel component, hence a second Ref.
  Ref<GameObject> self(overlay);
  MakeButton(
      box, "ClosePlayerSettings", "CLOSE", {180, -290}, {240, 64},
      [self] {
        if (self) self->SetActive(false);
      },
      palette::kGood, 24);
  overlay.SetActive(false);
  return overlay;
}

}  // namespace content
