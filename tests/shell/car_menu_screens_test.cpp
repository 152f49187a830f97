// The car menu's screens as a player walks them: which car is current, the way home, the
// header, the free race's options, the unlocks that open every track and the marks on
// the chosen settings and looks.
#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "car_menu_fixture.h"
#include "platform/render.h"
#include "platform/settings.h"
#include "shell/currency_store.h"
#include "shell/game_manager.h"
#include "shell/kbr_save_load.h"
#include "shell/menu_manager.h"

namespace PlayerPrefs = engine::PlayerPrefs;
using menu_testing::CarMenuTest;
using State = MenuManager::State;

namespace {

// A new install on the same machine: no save file, no stored settings.
class CarMenuScreensTest : public CarMenuTest {
 protected:
  void Reinstall() {
    RestartGame();
    Kbr_SaveLoad::DeleteProgress();
    PlayerPrefs::DeleteAll();
  }
};

// Browsing the garage shows locked cars; leaving it must never leave one of them current.
TEST_F(CarMenuScreensTest, TheCarRacedIsAlwaysOneThePlayerOwns) {
  struct Case {
    const char* what;
    std::optional<int> stored;  // "SelectedVehicle" before the menu opens
    std::vector<int> owned;     // besides the first car
    int browseTo;
    const char* leaveBy;
    int current;
  };
  const Case cases[] = {
      {"fresh install", std::nullopt, {}, 1, "Back", 0},
      {"fresh install, home", std::nullopt, {}, 3, "MainMenuBtn", 0},
      {"an owned choice", 2, {2}, 4, "Back", 2},
      {"an owned choice, home", 2, {2}, 5, "MainMenuBtn", 2},
      {"a choice locked again by a reset", 3, {}, 5, "Back", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SaveRecord([&c](SaveData& d) {
      for (int i : c.owned) d.Player_Locked[i] = false;
    });
    if (c.stored) PlayerPrefs::SetInt("SelectedVehicle", *c.stored);
    Open();
    EXPECT_EQ(Menu().vehicleIndex, c.current) << "on opening";
    if (c.stored) {
      EXPECT_EQ(PlayerPrefs::GetInt("SelectedVehicle"), c.current);
    }

    Press("VehicleSelect");
    while (Menu().vehicleIndex != c.browseTo) Press("NextArrow");
    ASSERT_FALSE(Menu().menuVehicles[c.browseTo].unlocked);
    Press(c.leaveBy);
    EXPECT_EQ(Menu().vehicleIndex, c.current);
    for (int i = 0; i < static_cast<int>(Menu().menuVehicles.size()); ++i)
      EXPECT_EQ(Menu().menuVehicles[i].vehicle->activeSelf(), i == c.current) << "model " << i;

    if (Menu().state == State::Main) Press("VehicleSelect");
    if (Menu().state == State::VehicleSelect) Press("ChooseVehicle");
    Press("OnClickModeBtn(Career)");
    AddScene("Track01");
    Press("Play");
    EXPECT_EQ(PlayerPrefs::GetString("PlayerVehicle"), Menu().menuVehicles[c.current].resourceName);
    Reinstall();
  }
}

// The garage and the mode screen lead back to each other; each also leads home.
TEST_F(CarMenuTest, TheGarageAndTheModeScreenLeadHome) {
  struct Case {
    std::vector<const char*> to;
    State screen;
  };
  for (const Case& c : {Case{{"VehicleSelect"}, State::VehicleSelect},
                        Case{{"VehicleSelect", "ChooseVehicle"}, State::ModeSelect},
                        Case{{"VehicleSelect", "Back"}, State::ModeSelect},
                        Case{{"VehicleSelect", "Back", "Back"}, State::VehicleSelect}}) {
    Open();
    for (const char* press : c.to) Press(press);
    ASSERT_EQ(Menu().state, c.screen);
    Press("MainMenuBtn");
    EXPECT_EQ(Menu().state, State::Main);
    EXPECT_TRUE(Shown("MainPanel"));
    EXPECT_FALSE(Shown("VehicleSelectPanel"));
    EXPECT_FALSE(Shown("ModeSelectionPanel"));
  }
  Press("LoadPrevScene");
  Frames(10);
  EXPECT_EQ(engine().activeSceneName(), "MainMenu");
}

TEST_F(CarMenuTest, TheHeaderNamesTheScreenShown) {
  struct Step {
    const char* press;
    const char* title;
  };
  Open();
  EXPECT_EQ(TextOf("MenuState"), "");
  for (Step s :
       {Step{"VehicleSelect", "VEHICLE SELECT"}, Step{"ChooseVehicle", "MODE SELECT"},
        Step{"OnClickModeBtn(Tournament)", "TOURNAMENT"}, Step{"Back", "MODE SELECT"},
        Step{"OnClickModeBtn(Career)", "TRACK SELECT"}, Step{"Back", "MODE SELECT"},
        Step{"OnClickModeBtn(Free)", "TRACK SELECT"}, Step{"Settings", "SETTINGS"},
        Step{"Settings", "TRACK SELECT"}, Step{"Back", "MODE SELECT"},
        Step{"Back", "VEHICLE SELECT"}, Step{"Customize", "CUSTOMIZE"},
        Step{"Back", "VEHICLE SELECT"}, Step{"Back", "MODE SELECT"}, Step{"MainMenuBtn", ""}}) {
    Press(s.press);
    EXPECT_EQ(TextOf("MenuState"), s.title) << "after " << s.press;
  }
}

// The free race's option rows: after each press exactly the chosen button of every row
// looks different from the rest of its row.
TEST_F(CarMenuTest, FreeRaceOptionsShowTheChoiceAndTheSceneryItsPicture) {
  const std::vector<std::vector<std::string>> rows = {
      {"AdjustLaps(0)", "AdjustLaps(1)", "AdjustLaps(2)", "AdjustLaps(3)", "AdjustLaps(4)"},
      {"AdjustAiCount(0)", "AdjustAiCount(1)", "AdjustAiCount(2)", "AdjustAiCount(3)",
       "AdjustAiCount(4)"},
      {"AdjustAiDifficulty(2)", "AdjustAiDifficulty(3)", "AdjustAiDifficulty(4)"},
      {"SetRaceType(Circuit)", "SetRaceType(LapKnockout)", "SetRaceType(TimeTrial)",
       "SetRaceType(SpeedTrap)", "SetRaceType(Checkpoints)", "SetRaceType(Elimination)",
       "SetRaceType(Drift)"},
      {"SetEnviromentTrackNumber(0)", "SetEnviromentTrackNumber(1)", "SetEnviromentTrackNumber(2)",
       "SetEnviromentTrackNumber(3)"},
  };
  // The one button of `row` unlike the others, or "" when none or several stand out.
  auto chosen = [&](int row) -> std::string {
    std::vector<engine::Color> colors;
    for (const std::string& name : rows[row]) {
      engine::GameObject* go = Object(name);
      auto* image = go ? go->GetComponent<engine::Image>() : nullptr;
      if (!image) return "<no button " + name + ">";
      colors.push_back(image->color);
    }
    for (size_t i = 0; i < colors.size(); ++i) {
      int same = 0;
      for (size_t j = 0; j < colors.size(); ++j) same += colors[j] == colors[i] ? 1 : 0;
      if (same == 1 && colors.size() > 2) return rows[row][i];
    }
    return "";
  };
  // The one button of `row` that carries the chosen mark (drawn apart from its colour).
  auto marked = [&](int row) -> std::string {
    std::string found;
    for (const std::string& name : rows[row]) {
      engine::GameObject* go = Object(name);
      auto* button = go ? go->GetComponent<engine::Selectable>() : nullptr;
      if (button && button->chosen) found += (found.empty() ? "" : ",") + name;
    }
    return found;
  };
  Open();
  ToTrackScreen("Free");
  for (int row = 0; row < 5; ++row) EXPECT_EQ(marked(row), chosen(row)) << "row " << row;
  // On entry: one lap, one rival (the menu resets both), the first track's AI and the
  // default race type; the scenery is the first track's own (the city).
  EXPECT_EQ(chosen(0), "AdjustLaps(0)");
  EXPECT_EQ(chosen(1), "AdjustAiCount(0)");
  EXPECT_EQ(chosen(2), "AdjustAiDifficulty(2)");  // Downtown Loop is easy
  EXPECT_EQ(chosen(3), "SetRaceType(Circuit)");
  EXPECT_EQ(chosen(4), "SetEnviromentTrackNumber(0)");
  struct Step {
    const char* press;
    int row;
  };
  for (Step s :
       {Step{"AdjustLaps(3)", 0}, Step{"AdjustAiCount(4)", 1}, Step{"AdjustAiDifficulty(4)", 2},
        Step{"SetRaceType(Elimination)", 3}, Step{"SetRaceType(Drift)", 3},
        Step{"SetEnviromentTrackNumber(1)", 4}, Step{"AdjustLaps(1)", 0}}) {
    Press(s.press);
    EXPECT_EQ(chosen(s.row), s.press);
    EXPECT_EQ(marked(s.row), s.press);
  }
  EXPECT_EQ(chosen(3), "SetRaceType(Drift)") << "other rows keep their choice";

  const std::string ownPicture = Menu().menuTracks[0].image->texture;
  struct Scenery {
    const char* press;
    const char* picture;
  };
  for (Scenery s : {Scenery{"SetEnviromentTrackNumber(2)", "pictures/track_snow.png"},
                    Scenery{"SetEnviromentTrackNumber(3)", "pictures/track_coast.png"},
                    Scenery{"SetEnviromentTrackNumber(1)", "pictures/track_desert.png"}}) {
    Press(s.press);
    EXPECT_EQ(Menu().freeTrack.image->sprite->texture, s.picture) << s.press;
    EXPECT_EQ(chosen(4), s.press);
  }
  EXPECT_NE(ownPicture, "pictures/track_desert.png");
  Press("NextArrow");
  EXPECT_EQ(Menu().freeTrack.image->sprite->texture, "pictures/track_desert.png")
      << "the race runs on the chosen scenery whatever the track";
}

// Every way to unlock all tracks opens the sixteenth, the most expensive.
TEST_F(CarMenuScreensTest, EveryUnlockAllTracksOpensTheLastTrack) {
  struct Case {
    const char* scene;
    std::vector<const char*> presses;
  };
  for (const Case& c : {Case{"MainMenu", {"UnlockLevels"}}, Case{"MainMenu", {"UnlockAllContent"}},
                        Case{"MainMenu", {"OpenStore", "OnClickUnlockLevels"}},
                        Case{"MainMenu", {"OpenStore", "OnClickUnlockEverythingBtn"}},
                        Case{"CarMenu", {"VehicleSelect", "ChooseVehicle", "unlockAllTracks"}}}) {
    SCOPED_TRACE(c.presses.back());
    StartAt(c.scene);
    for (const char* press : c.presses) {
      Seconds(0.2);  // the offers come up a moment after the screen
      Press(press);
    }
    RestartGame();
    Open();
    ToTrackScreen("Career");
    Press("PreviousArrow");  // wraps to the last track
    ASSERT_EQ(Menu().menuTracks.size(), 16u);
    EXPECT_EQ(Menu().trackIndex, 15);
    EXPECT_EQ(Menu().careerTrack.name->text, "Sunset Strip");
    EXPECT_TRUE(Shown("Play"));
    EXPECT_FALSE(Shown("Buy"));
    for (const MenuTrack& t : Menu().menuTracks) EXPECT_TRUE(t.unlocked) << t.name;
    Reinstall();
  }
}

}  // namespace

namespace {

// The garage's other option groups: the chosen graphics level, control type, paint and rims
// carry the mark, and only they.
TEST_F(CarMenuTest, SettingsAndCustomizeMarkTheirChoice) {
  // The names of the buttons of `names` that carry the mark, joined by commas.
  auto marked = [&](const std::vector<std::string>& names) {
    std::string found;
    for (const std::string& name : names) {
      engine::GameObject* go = Object(name);
      auto* button = go ? go->GetComponent<engine::Selectable>() : nullptr;
      if (!button) return "<no button " + name + ">";
      if (button->chosen) found += (found.empty() ? "" : ",") + name;
    }
    return found;
  };
  const std::vector<std::string> levels = {"SetGraphicLevel(0)", "SetGraphicLevel(1)",
                                           "SetGraphicLevel(2)"};
  const std::vector<std::string> controls = {"SetControlType(Touch)", "SetControlType(Tilt)"};
  const std::vector<std::string> paints = {"SetPaint(0)", "SetPaint(1)", "SetPaint(2)"};
  const std::vector<std::string> rims = {"SetRims(0)", "SetRims(1)", "SetRims(2)"};
  Open();
  Press("Settings");
  EXPECT_EQ(marked(levels), "SetGraphicLevel(1)") << "MEDIUM, the level run, until one is chosen";
  EXPECT_EQ(TextOf("GraphicLevel"), "MEDIUM");
  EXPECT_EQ(marked(controls), "SetControlType(Touch)");
  EXPECT_EQ(TextOf("ControlType"), "TOUCH");
  Press("SetGraphicLevel(0)");
  Press("SetControlType(Tilt)");
  EXPECT_EQ(marked(levels), "SetGraphicLevel(0)");
  EXPECT_EQ(marked(controls), "SetControlType(Tilt)");
  EXPECT_EQ(TextOf("ControlType"), "TILT");
  Press("Settings");
  engine::QualitySettings::SetLevel(engine::QualitySettings::kLevels - 1);  // process-wide

  Press("VehicleSelect");
  Press("Customize");
  EXPECT_EQ(marked(paints), "") << "the car wears its own paint";
  Press("SetPaint(1)");
  Press("SetRims(2)");
  EXPECT_EQ(marked(paints), "SetPaint(1)");
  EXPECT_EQ(marked(rims), "SetRims(2)");
  Press("Back");  // unpaid: taken off again
  Press("Customize");
  EXPECT_EQ(marked(paints), "");
  EXPECT_EQ(marked(rims), "");
}

}  // namespace
