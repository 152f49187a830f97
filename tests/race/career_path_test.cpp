// The career as a player walks it: from the car menu to the first track, a win there (the
// autopilot against its Easy opponents), and back in the car menu the second track open.
#include <gtest/gtest.h>

#include <string>

#include "kits/racing/race_manager.h"
#include "platform/run_summary.h"
#include "platform/scene_manager.h"
#include "platform/settings.h"
#include "shell/car_menu_fixture.h"
#include "shell/currency_store.h"

namespace {

using namespace engine;

class CareerPathTest : public menu_testing::CarMenuTest {
 protected:
  racing::RaceManager* Race() { return FindObjectOfType<racing::RaceManager>(); }
  void FramesUntil(const std::function<bool()>& done, int limit) {
    for (int i = 0; i < limit && !done(); ++i) Frames(1);
    ASSERT_TRUE(done());
  }
  void ToScene(const std::string& name) {
    FramesUntil([&name] { return SceneManager::GetActiveSceneName() == name; }, 600);
  }
};

TEST_F(CareerPathTest, WinningTheFirstTrackOpensTheSecond) {
  AgreeToAnalytics();
  engine().GetService<RunContext>().autopilot = true;
  Open();
  ASSERT_FALSE(Menu().menuTracks[1].unlocked);
  ToTrackScreen("Career");
  Press("Play");
  ToScene("Track01");
  FramesUntil(
      [this] { return Race() && Race()->result().kind != racing::PlayerResult::Kind::None; },
      60 * 400);
  ASSERT_EQ(Race()->result().rank, 1);
  EXPECT_EQ(SaveJson()["Level"], 2);
  EXPECT_GE(CurrencyStore::Get(), 500);
  // The race-complete panel, then the reward panel's EXIT.
  Frames(3 * 60);
  ASSERT_TRUE(Shown("RaceCompletePanel"));
  Press("ShowRewardPanel");
  Frames(2);
  ASSERT_TRUE(Shown("RaceRewardPanel"));
  Press("ExitRace");
  ToScene("CarMenu");
  Frames(2);

  // Back on the career's track list, at the track the win opened.
  EXPECT_TRUE(Menu().menuTracks[1].unlocked);
  EXPECT_EQ(Menu().state, MenuManager::State::TrackSelect);
  EXPECT_TRUE(Shown("CareerModePanel"));
  EXPECT_EQ(TextOf("TrackName"), "Dune Run");
  EXPECT_TRUE(Shown("Play")) << "raced, not bought";
  EXPECT_FALSE(Menu().careerTrack.lockImage->activeInHierarchy());
}

// NEXT is the car menu's Play on the following track: offered only once that track is open,
// and then raced with its own settings, level and circuit.
TEST_F(CareerPathTest, NextRacesTheFollowingTrackOnlyWhenItIsOpen) {
  for (int level : {1, 2}) {
    RestartGame();
    SaveRecord([level](SaveData& d) { d.Level = level; });
    StartAt("Track01");
    Frames(2);
    ASSERT_NE(Race(), nullptr);
    EXPECT_EQ(Race()->allowNext, level == 2) << level;
    if (level == 1) continue;
    Race()->NextRace();
    ToScene("Track02");
    const GameManager& gm = GameManager::Instance();
    EXPECT_EQ(gm.CurrentLevel, 2);
    EXPECT_EQ(gm.CurrentTrack, 2);
    EXPECT_EQ(PlayerPrefs::GetString("RaceType"), "Circuit");
    EXPECT_EQ(PlayerPrefs::GetString("AiDifficulty"), "Easy");
    EXPECT_EQ(PlayerPrefs::GetInt("Laps"), 2);
    EXPECT_EQ(PlayerPrefs::GetInt("Opponents"), 3);
  }
}

}  // namespace
