// The opponents' pace, measured headless on every circuit: Hard laps faster than Medium and
// Medium faster than Easy, and the autopilot held back to 85% throttle (an ordinary player)
// beats Easy; the race settings as the car menu stores them, free mode's number for the
// difficulty too.
#include <gtest/gtest.h>

#include <string>

#include "kits/racing/race_type.h"
#include "kits/vehicle/path_driver.h"
#include "platform/settings.h"
#include "race/race_scene_fixture.h"

namespace {

using namespace engine;
using race_test::RaceSceneTest;
using racing::AiDifficulty;
using racing::RaceSetup;
using racing::RaceType;

using RaceSettingsTest = testing_support::WorldTest;

// Settings written to PlayerPrefs are followed to what the race makes of them. The first test
// needs no scene: it lays the stored values over a default RaceSetup. The next two start real
// scenes and check the opponents' driver tuning or the race summary. The last two run whole races
// step by step and compare lap times or the player's rank. In the scene tests the settings go in
// after RestartGame and before StartScene.
TEST_F(RaceSettingsTest, TheStoredSettingsAreReadByNameOrAsFreeModesNumber) {
  struct Case {
    const char* what;
    std::function<void()> store;
    RaceType type;
    AiDifficulty difficulty;
    int opponents, laps;
  };
  const RaceSetup defaults;  // Circuit, Medium, 3 opponents, 3 laps
  const Case cases[] = {
      {"nothing stored", [] {}, RaceType::Circuit, AiDifficulty::Medium, 3, 3},
      {"by name",
       [] {
         PlayerPrefs::SetString("RaceType", "Drift");
         PlayerPrefs::SetString("AiDifficulty", "Hard");
         PlayerPrefs::SetInt("Opponents", 2);
         PlayerPrefs::SetInt("Laps", 5);
       },
       RaceType::Drift, AiDifficulty::Hard, 2, 5},
      {"free mode's Hard button", [] { PlayerPrefs::SetInt("AiDifficulty", 4); }, RaceType::Circuit,
       AiDifficulty::Hard, 3, 3},
      {"free mode's Easy button", [] { PlayerPrefs::SetInt("AiDifficulty", 2); }, RaceType::Circuit,
       AiDifficulty::Easy, 3, 3},
      {"free mode's first button, the track's own", [] { PlayerPrefs::SetInt("AiDifficulty", 1); },
       RaceType::Circuit, AiDifficulty::Custom, 3, 3},
      {"no such button", [] { PlayerPrefs::SetInt("AiDifficulty", 5); }, RaceType::Circuit,
       AiDifficulty::Medium, 3, 3},
      {"names are as the menu writes them",
       [] {
         PlayerPrefs::SetString("RaceType", "drift");
         PlayerPrefs::SetString("AiDifficulty", "HARD");
       },
       RaceType::Circuit, AiDifficulty::Medium, 3, 3},
      {"a number where a name goes", [] { PlayerPrefs::SetInt("RaceType", 6); }, RaceType::Circuit,
       AiDifficulty::Medium, 3, 3},
      {"no opponents", [] { PlayerPrefs::SetInt("Opponents", 0); }, RaceType::Circuit,
       AiDifficulty::Medium, 0, 3},
  };
  for (const Case& c : cases) {
    // Cleared for each case, so that whatever a case does not store is expected at its default;
    // "nothing stored" depends on it.
    PlayerPrefs::DeleteAll();
    c.store();
    // The defaults stay as they are and a changed copy comes back, so each case begins from
    // Circuit, Medium, 3 and 3.
    RaceSetup s = defaults.WithStoredSettings();
    EXPECT_EQ(s.type, c.type) << c.what;
    EXPECT_EQ(s.difficulty, c.difficulty) << c.what;
    EXPECT_EQ(s.opponents, c.opponents) << c.what;
    EXPECT_EQ(s.laps, c.laps) << c.what;
  }
}

// A chosen Hard really races Hard: the opponents drive to the Hard driver's tuning.
TEST_F(RaceSceneTest, FreeModesStoredNumberSetsTheOpponentsPace) {
  struct Case {
    int button;
    float pace;
    const char* name;
  };
  for (Case c : {Case{2, 0, "Easy"}, Case{3, 0.5f, "Medium"}, Case{4, 1, "Hard"}}) {
    RestartGame();
    PlayerPrefs::SetInt("AiDifficulty", c.button);
    PlayerPrefs::SetInt("Opponents", 2);
    StartScene("Track01");
    ASSERT_EQ(Race()->racerCount(), 3);
    // The expected grip and throttle are computed from the pace, 0 for Easy up to 1 for Hard, so
    // retuning the skills does not break this test.
    racing::DriverSkill skill = racing::DriverSkill::ForPace(c.pace);
    // Racer 0 is the player, so the two opponents are 1 and 2 of the three racers.
    for (int i = 1; i < 3; ++i) {
      auto* driver = Race()->racers()[i].car->GetComponent<vehicle::PathDriver>();
      ASSERT_TRUE(driver) << c.name;
      EXPECT_FLOAT_EQ(driver->gripUse, skill.gripUse) << c.name;
      EXPECT_FLOAT_EQ(driver->maxThrottle, skill.throttle) << c.name;
    }
    EXPECT_EQ(RaceSummary()["difficulty"], c.name);
  }
}

// A free race whose difficulty was never chosen races the one its track card shows.
TEST_F(RaceSceneTest, WithNoDifficultyStoredTheTrackCardsIsRaced) {
  struct Case {
    const char* scene;
    const char* stored;  // or none
    const char* raced;
  };
  for (Case c : {Case{"Track01", nullptr, "Easy"}, Case{"Track05", nullptr, "Medium"},
                 Case{"Track16", nullptr, "Hard"}, Case{"Track01", "Hard", "Hard"},
                 Case{"GamePlay", nullptr, "Medium"}}) {
    RestartGame();
    // The fourth case stores Hard; if that were left over, GamePlay after it could race Hard where
    // Medium is expected.
    PlayerPrefs::DeleteAll();
    if (c.stored) PlayerPrefs::SetString("AiDifficulty", c.stored);
    StartScene(c.scene);
    EXPECT_EQ(RaceSummary()["difficulty"], c.raced) << c.scene;
  }
}

class DifficultyTest : public RaceSceneTest {
 protected:
  // The lap time of one opponent of `difficulty` alone (the player parked on the grid).
  float OpponentLap(int track, const char* difficulty) {
    RestartGame();
    PlayerPrefs::SetInt("Opponents", 1);
    PlayerPrefs::SetInt("Laps", 1);
    PlayerPrefs::SetString("AiDifficulty", difficulty);
    // The name is built for a single digit, so `track` has to stay within 1 to 9.
    StartScene("Track0" + std::to_string(track));
    while (!Race()->stats(1).finished && Race()->raceTime() < 400) Steps(1);
    // A lap with a reset in it would be no fair measure of the difficulty's pace.
    EXPECT_EQ(Race()->stats(1).resets, 0) << "track " << track << ", " << difficulty;
    // 1e9 stands for no finish within 400 s of race time. It is larger than any real lap, so a
    // Hard or Medium opponent that does not get round fails its comparison instead of counting as
    // fast.
    return Race()->stats(1).finished ? Race()->stats(1).finishTime : 1e9f;
  }
};

TEST_F(DifficultyTest, HardLapsFasterThanMediumFasterThanEasyOnEveryTrack) {
  for (int track = 1; track <= 4; ++track) {
    float easy = OpponentLap(track, "Easy");
    float medium = OpponentLap(track, "Medium");
    float hard = OpponentLap(track, "Hard");
    // Clearly apart: a few seconds a lap at least.
    EXPECT_LT(hard, medium - 2) << "track " << track;
    EXPECT_LT(medium, easy - 2) << "track " << track;
    // A relative gap besides the fixed ones: against an Easy lap of 100 s, Hard must take under 92
    // s. The two gaps above add up to 4 s, so this one is the stricter for Easy laps over 50 s.
    EXPECT_LT(hard, 0.92f * easy) << "track " << track;
  }
}

TEST_F(DifficultyTest, AnOrdinaryPlayerBeatsEasy) {
  for (int track = 1; track <= 4; ++track) {
    RestartGame();
    PlayerPrefs::SetInt("Opponents", 3);
    PlayerPrefs::SetInt("Laps", 2);
    PlayerPrefs::SetString("AiDifficulty", "Easy");
    StartScene("Track0" + std::to_string(track), true);
    // The racers are there only once the scene has started; the cap is set before the loop below
    // steps the race.
    Race()->racers()[0].driver->maxThrottle = 0.85f;
    while (Race()->result().kind == racing::PlayerResult::Kind::None && Race()->raceTime() < 600)
      Steps(1);
    // A race stopped at 600 s without a result has no first place to show, so it fails here too.
    EXPECT_EQ(Race()->result().rank, 1) << "track " << track;
  }
}

}  // namespace
