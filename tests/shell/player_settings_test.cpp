// The main menu's page of volumes, window and controls: each change shows, is stored in
// settings.json, applies at once and holds after a restart; RESET TO DEFAULTS undoes all.
#include <gtest/gtest.h>

#include "menu_fixture.h"
#include "platform/audio.h"
#include "platform/input.h"
#include "platform/input_bindings.h"
#include "platform/json.h"
#include "platform/settings.h"
#include "platform/storage.h"
#include "platform/time.h"

namespace {

using namespace engine;

class PlayerSettingsTest : public menu_testing::MenuTest {
 protected:
  ~PlayerSettingsTest() override {
    // The window's state outlives the engine: leave it as the next test expects.
    Screen::SetFullScreen(false);
    Screen::SetWindowedSize(1280, 720);
    Screen::SetVSync(false);
  }
  void OpenPage() {
    StartAt("MainMenu");
    Press("OpenSettings");
    Press("OpenPlayerSettings");
    Frames(1);
  }
  Json Stored() {
    return Json::parse(Storage::ReadFile((dataDir() / "settings.json").string()).value_or("{}"));
  }
  void Key(KeyCode k) {
    engine().input().QueueKey(k, true);
    Frames(1);
    engine().input().QueueKey(k, false);
    Frames(1);
  }
};

TEST_F(PlayerSettingsTest, EachChangeShowsAppliesAndIsStored) {
  OpenPage();
  EXPECT_EQ(TextOf("MusicVolume"), "100%");
  Press("AdjustMusicVolume(-1)");
  Press("AdjustMusicVolume(-1)");
  Press("AdjustEffectsVolume(-1)");
  Press("AdjustMasterVolume(1)");  // already full: stays
  EXPECT_EQ(TextOf("MusicVolume"), "80%");
  EXPECT_EQ(TextOf("EffectsVolume"), "90%");
  EXPECT_EQ(TextOf("MasterVolume"), "100%");
  EXPECT_FLOAT_EQ(AudioListener::groupVolume(AudioGroup::Music), 0.8f);
  EXPECT_FLOAT_EQ(AudioListener::groupVolume(AudioGroup::Effects), 0.9f);
  EXPECT_NEAR(Stored()["MusicVolume"].get<double>(), 0.8, 1e-6);

  Press("NextWindowSize");
  EXPECT_EQ(Screen::windowedWidth(), 1600);
  EXPECT_EQ(Screen::windowedHeight(), 900);
  Press("ToggleFullScreenSetting");
  Press("ToggleVSync");
  EXPECT_TRUE(Screen::fullScreen());
  EXPECT_TRUE(Screen::vSync());
  EXPECT_EQ(Stored()["WindowWidth"], 1600);
  EXPECT_EQ(Stored()["FullScreen"], 1);
  EXPECT_EQ(Stored()["VSync"], 1);

  // Rebinding: the next key pressed; Escape keeps the old one; the mouse click that started
  // it is not taken for the key.
  Press("RebindKey(Throttle)");
  Frames(1);
  EXPECT_NE(TextOf("Prompt"), "");
  Key(KeyCode::Escape);
  EXPECT_EQ(TextOf("Prompt"), "");
  Press("RebindKey(Throttle)");
  Key(KeyCode::Mouse0);
  EXPECT_NE(TextOf("Prompt"), "");
  Key(KeyCode::T);
  EXPECT_EQ(TextOf("Prompt"), "");
  EXPECT_EQ(InputBindings::Get(InputAction::Throttle).keys, std::vector<KeyCode>{KeyCode::T});
  Press("RebindPad(LookBack)");
  engine().input().QueueButton(PadVirtualButton("RightShoulder"), true);
  Frames(1);
  EXPECT_EQ(InputBindings::Get(InputAction::LookBack).padButton, "RightShoulder");
  EXPECT_EQ(Stored()["KeyBinding_Throttle"], "T");
  EXPECT_EQ(Stored()["PadBinding_LookBack"], "RightShoulder");

  // A new game on the same data directory starts as the player left it.
  Screen::SetFullScreen(false);
  Screen::SetWindowedSize(1280, 720);
  Screen::SetVSync(false);
  RestartGame();
  OpenPage();
  EXPECT_EQ(TextOf("MusicVolume"), "80%");
  EXPECT_FLOAT_EQ(AudioListener::groupVolume(AudioGroup::Music), 0.8f);
  EXPECT_EQ(Screen::windowedWidth(), 1600);
  EXPECT_TRUE(Screen::fullScreen());
  EXPECT_TRUE(Screen::vSync());
  GameObject* keyButton = Object("RebindKey(Throttle)");
  ASSERT_TRUE(keyButton);
  EXPECT_EQ(keyButton->transform().Find("Caption")->GetComponent<Text>()->text, "T");
  EXPECT_EQ(InputBindings::Get(InputAction::Throttle).keys, std::vector<KeyCode>{KeyCode::T});

  Press("ResetPlayerSettings");
  EXPECT_EQ(TextOf("MusicVolume"), "100%");
  EXPECT_FLOAT_EQ(AudioListener::groupVolume(AudioGroup::Music), 1.0f);
  EXPECT_EQ(Screen::windowedWidth(), 1280);
  EXPECT_FALSE(Screen::fullScreen());
  EXPECT_FALSE(Screen::vSync());
  EXPECT_EQ(InputBindings::Get(InputAction::Throttle),
            InputBindings::Default(InputAction::Throttle));
  EXPECT_FALSE(Stored().contains("KeyBinding_Throttle"));
  EXPECT_FALSE(Stored().contains("MusicVolume"));
}

// The window offers its sizes in turn, the largest followed by the smallest.
TEST_F(PlayerSettingsTest, WindowSizesGoRound) {
  OpenPage();
  std::vector<std::string> seen;
  for (int i = 0; i < 5; ++i) {
    Press("NextWindowSize");
    seen.push_back(std::to_string(Screen::windowedWidth()) + "x" +
                   std::to_string(Screen::windowedHeight()));
  }
  EXPECT_EQ(seen, (std::vector<std::string>{"1600x900", "1920x1080", "2560x1440", "1280x720",
                                            "1600x900"}));
}

}  // namespace
