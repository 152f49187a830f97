// "LevelSelection": a button for each mission, open as far as the player has reached.
#include "app/scenes/level_selection_scene.h"

#include <string>

#include "app/scenes/loading_screen.h"
#include "app/scenes/menu_widgets.h"
#include "app/scenes/mission_levels.h"
#include "app/scenes/services_object.h"
#include "platform/audio.h"
#include "race/kbr_level_selection.h"

using namespace engine;
using namespace content::widgets;

namespace content {

// The behaviour is created first so that the widgets can refer to it, and it gets its loading
// screen and level panel at the end, once they exist.
void BuildLevelSelection() {
  AddServicesObject();
  GameObject& root = GameObject::Create("LevelSelection");
  auto& selection = root.AddComponent<Kbr_LevelSelection>();
  selection.PreviousScene = Scenes::MainMenu;
  selection.NextScene = Scenes::PlayerSelection;
  selection.Locked = true;
  selection.PlayableLevels = kMissionCount;
  auto& click = root.AddComponent<AudioSource>();
  click.clip = MakeClip("button", "", 0.1f);
  selection.ButtonClick = &click;
  Ref<Kbr_LevelSelection> s(selection);

  GameObject& canvas = MakeCanvas("LevelSelectionCanvas");
  FullPanel(canvas, "Base", palette::kBackdrop);
  Label(canvas, "Title", "MISSIONS", {0, 270}, {800, 90}, 64).bold = true;
  Label(canvas, "Hint", "Win a mission to open the next one", {0, 205}, {900, 40}, 24);

  // The buttons are found by their numbers: the screen wires them itself.
  GameObject& panel = Child(canvas, "LevelsPanel", {0, -20}, {1100, 380});
  // The loop indexes this list without a check, so it must hold at least kMissionCount entries.
  const std::vector<MissionLevel>& levels = MissionLevels();
  for (int i = 0; i < kMissionCount; ++i) {
    // Three buttons to a row: i = 4 is column 1 of row 1, which gives x = 0 and y = -95.
    float x = -360.0f + 360.0f * (i % 3);
    float y = 95.0f - 190.0f * (i / 3);
    const MissionLevel& level = levels[i];
    // One minute and 5 seconds make 65, so the text is "1:05" with the zero added; a total of 0
    // means no limit. Seconds are expected to be below 60.
    std::string limit = level.minutes * 60 + level.seconds > 0
                            ? std::to_string(level.minutes) + ":" +
                                  (level.seconds < 10 ? "0" : "") + std::to_string(level.seconds)
                            : "NO LIMIT";
    Button& b =
        MakeButton(panel, std::to_string(i + 1), "", {x, y}, {330, 165}, nullptr, palette::kButton);
    Label(b.gameObject(), "Number", "LEVEL " + std::to_string(i + 1), {0, 45}, {300, 50}, 34).bold =
        true;
    Label(b.gameObject(), "Name", level.title, {0, -5}, {310, 40}, 24);
    Label(b.gameObject(), "Limit", limit, {0, -50}, {300, 34}, 20);
  }

  MakeButton(
      canvas, "BackBtn", "BACK", {-520, -300}, {200, 70},
      [s] {
        if (s) s->BackBtn();
      },
      palette::kGrey, 26);

  // Built after the buttons so that the cover draws over them when it is shown.
  LoadingScreenParts loading = BuildLoadingScreen(canvas);
  selection.LoadingScreen = loading.screen;
  selection.FillBar = loading.bar;
  selection.LevelsPanel = &panel;
}

}  // namespace content
