// The best lap a track has seen: its stored form, when a lap replaces it, a race that sets
// it (and says so), and the car menu showing what a race stored.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "kits/racing/best_lap_record.h"
#include "platform/settings.h"
#include "race/race_kit_fixture.h"
#include "race/race_scene_fixture.h"
#include "shell/menu_manager.h"

namespace {

namespace BestLap = racing::BestLapRecord;
using namespace engine;

// The text is rounded to the nearest hundredth before it is split, so a carry can run up into
// seconds and minutes: 83.456 s is 8346 hundredths and gives 01:23:46, and 59.996 s becomes
// 01:00:00 instead of showing 60 seconds. 7000 s is over 116 minutes, more than two digits can
// hold, so it stays at 99:59:99.
TEST(BestLapRecordTest, StoredAsMinutesSecondsHundredths) {
  struct Case {
    float seconds;
    const char* text;
  };
  for (Case c : {Case{83.456f, "01:23:46"}, Case{0, "00:00:00"}, Case{59.994f, "00:59:99"},
                 Case{59.996f, "01:00:00"}, Case{605.5f, "10:05:50"}, Case{7000, "99:59:99"}})
    EXPECT_EQ(BestLap::Format(c.seconds), c.text) << c.seconds;
  EXPECT_NEAR(BestLap::Parse("01:23:45").value_or(-1), 83.45f, 1e-4f);
  EXPECT_NEAR(BestLap::Parse("00:00:07").value_or(-1), 0.07f, 1e-4f);
  // Parse takes nothing but the exact two-digit form: a short or long field, a letter, 63 seconds
  // or another separator gives no value, not a partly read time.
  for (const char* bad :
       {"", "--:--:--", "1:23:45", "01:23:4x", "01:63:00", "01-23-45", "01:23:456", "0:01:23.45"})
    EXPECT_FALSE(BestLap::Parse(bad)) << bad;
  EXPECT_EQ(BestLap::Key("Track03"), "BestTimeTrack03");
}

using BestLapOffer = testing_support::WorldTest;

TEST_F(BestLapOffer, ALapReplacesTheStoredBestOnlyWhenQuicker) {
  struct Case {
    const char* what;
    std::optional<std::string> stored;
    float lap;
    bool replaced;
    // Null means that no key may exist afterwards.
    const char* after;
  };
  // Ties keep the old record: 85.004 s rounds to the stored 01:25:00 and is refused, while 84.99 s
  // is one hundredth less and wins. A lap of 0 must not be stored, since no real lap could ever
  // beat it.
  const Case cases[] = {
      {"none stored", std::nullopt, 85, true, "01:25:00"},
      {"a slower one stored", "01:30:00", 85, true, "01:25:00"},
      {"a quicker one stored", "01:20:00", 85, false, "01:20:00"},
      {"the same to the hundredth", "01:25:00", 85.004f, false, "01:25:00"},
      {"a hundredth quicker", "01:25:00", 84.99f, true, "01:24:99"},
      {"something unreadable stored", "fast", 85, true, "01:25:00"},
      {"no lap at all", std::nullopt, 0, false, nullptr},
  };
  for (const Case& c : cases) {
    // Each case starts with no record, or the one before would decide it.
    PlayerPrefs::DeleteAll();
    if (c.stored) PlayerPrefs::SetString("BestTimeTrack05", *c.stored);
    EXPECT_EQ(BestLap::Offer("Track05", c.lap), c.replaced) << c.what;
    if (c.after)
      EXPECT_EQ(PlayerPrefs::GetString("BestTimeTrack05"), c.after) << c.what;
    else
      EXPECT_FALSE(PlayerPrefs::HasKey("BestTimeTrack05")) << c.what;
  }
}

using race_kit_test::RaceKitTest;

TEST_F(RaceKitTest, ARaceStoresItsBestLapForItsSceneAndSaysWhenItIsNew) {
  struct Run {
    float speed;
    bool newBest;
  };
  // The text expected in the settings, carried from run to run and changed only by a run that sets
  // a record.
  std::string best;
  // Laps of 20, 16 and 25 m/s races in turn on the same stored settings.
  for (Run run : {Run{20, true}, Run{16, false}, Run{25, true}}) {
    // The world is built afresh but the stored record stays, so the 16 m/s race is measured
    // against the 20 m/s one and must leave it alone.
    Restart();
    Build(racing::RaceType::Circuit, 0, 2);
    cars_[0].speed = run.speed;
    cars_[0].lateral = 0;
    ToGo();
    RunUntil([&] { return Stats(0).finished; });
    ASSERT_TRUE(Stats(0).finished);
    EXPECT_EQ(Race()->newBest(), run.newBest) << run.speed;
    EXPECT_EQ(Race()->SummaryJson()["newBest"], run.newBest) << run.speed;
    if (run.newBest) best = racing::BestLapRecord::Format(Stats(0).bestLap);
    EXPECT_EQ(PlayerPrefs::GetString("BestTimeKitRace"), best) << run.speed;
  }
  // The second lap is the quicker: no grid to start from.
  EXPECT_LT(Stats(0).lapTimes[1], Stats(0).lapTimes[0]);
  // Stats(0) still belongs to the last race, at 25 m/s, whose record was its second lap.
  EXPECT_EQ(best, racing::BestLapRecord::Format(Stats(0).lapTimes[1]));
}

using race_test::RaceSceneTest;

TEST_F(RaceSceneTest, TheCarMenuShowsTheBestLapARaceStored) {
  PlayerPrefs::SetInt("Laps", 1);
  PlayerPrefs::SetInt("Opponents", 0);
  StartScene("Track01", true);
  while (!Race()->playerStats().finished && engine().time().time < 300) Steps(1);
  // The loop above also ends at 300 s, so a race that never finished has to stop the test here.
  ASSERT_TRUE(Race()->playerStats().finished);
  const std::string stored = PlayerPrefs::GetString("BestTimeTrack01");
  EXPECT_EQ(stored, racing::BestLapRecord::Format(Race()->playerStats().bestLap));
  EXPECT_EQ(RaceSummary()["newBest"], true);

  ASSERT_TRUE(engine().StartScene("CarMenu"));
  Steps(1);
  // A failed ASSERT inside this lambda leaves only the lambda, and the test itself goes on.
  auto press = [](const char* name) {
    GameObject* go = GameObject::Find(name);
    ASSERT_NE(go, nullptr) << name;
    go->GetComponent<Button>()->Press();
  };
  auto* menu = FindObjectOfType<MenuManager>();
  ASSERT_TRUE(menu && menu->careerTrack.bestTime);
  // Back from the win, the career's list shows the track it opened, which has none yet.
  ASSERT_EQ(menu->state, MenuManager::State::TrackSelect);
  EXPECT_EQ(menu->careerTrack.bestTime->text, "--:--:--");
  // One step back from the newly opened track is Track01, the one just raced.
  press("PreviousArrow");
  EXPECT_EQ(menu->careerTrack.bestTime->text, stored);
}

}  // namespace
