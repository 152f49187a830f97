// Pausing in each state of the race: the grid and a complete race ignore it; a race running,
// or one the player is out of, stops the clock and the sound and comes back to where it was;
// leaving a paused race starts the game's time again.
#include <gtest/gtest.h>

#include <vector>

#include "platform/audio.h"
#include "platform/input.h"
#include "race/race_kit_fixture.h"

namespace {

using namespace race_kit_test;

class RacePauseTest : public RaceKitTest {
 protected:
  void SetUp() override { AudioListener::SetVolume(0.7f); }
  std::vector<bool> pauses_;
  void Hook(RaceManager& r) {
    r.onPauseRace = [this](bool paused) { pauses_.push_back(paused); };
  }
};

TEST_F(RacePauseTest, EachStatePausesOrNot) {
  struct Case {
    const char* what;
    RaceState reach;
    bool pauses;
  };
  const Case cases[] = {
      {"on the grid", RaceState::StartingGrid, false},
      {"racing", RaceState::Racing, true},
      {"knocked out", RaceState::KnockedOut, true},
      {"complete", RaceState::Complete, false},
  };
  for (const Case& c : cases) {
    Restart();
    AudioListener::SetVolume(0.7f);
    pauses_.clear();
    // A time trial: missed at 10 s (knocked out), or won at 20 m/s (complete, in 32 s).
    Build(RaceType::TimeTrial, 1, 1, [this, &c](RaceManager& r) {
      Hook(r);
      r.targetLapTime = c.reach == RaceState::KnockedOut ? 10 : 100;
    });
    cars_[0].speed = 20;
    cars_[1].speed = 15;
    if (c.reach != RaceState::StartingGrid) ToGo();
    if (c.reach == RaceState::Racing) Seconds(5);
    if (c.reach == RaceState::KnockedOut || c.reach == RaceState::Complete)
      RunUntil([this] { return Race()->result().kind != racing::PlayerResult::Kind::None; });
    ASSERT_EQ(Race()->state(), c.reach) << c.what;

    const float clock = Race()->raceTime();
    const float countdown = Race()->countdown();
    const float rival = Stats(1).distanceDriven;
    Race()->PauseRace();
    if (!c.pauses) {
      EXPECT_EQ(Race()->state(), c.reach) << c.what;
      EXPECT_EQ(Time::timeScale(), 1) << c.what;
      EXPECT_FLOAT_EQ(AudioListener::volume(), 0.7f) << c.what;
      EXPECT_TRUE(pauses_.empty()) << c.what;
      continue;
    }
    EXPECT_EQ(Race()->state(), RaceState::Paused) << c.what;
    EXPECT_EQ(Time::timeScale(), 0) << c.what;
    EXPECT_EQ(AudioListener::volume(), 0) << c.what;
    cars_[1].speed = 0;
    Steps(100);
    EXPECT_FLOAT_EQ(Race()->raceTime(), clock) << c.what << ": the clock stopped";
    EXPECT_FLOAT_EQ(Race()->countdown(), countdown) << c.what;
    EXPECT_FLOAT_EQ(Stats(1).distanceDriven, rival) << c.what;
    // The pause key brings it back, to the state it was paused from.
    engine().input().QueueKey(KeyCode::Escape, true);
    Steps(1);
    engine().input().QueueKey(KeyCode::Escape, false);
    EXPECT_EQ(Race()->state(), c.reach) << c.what;
    EXPECT_EQ(Time::timeScale(), 1) << c.what;
    EXPECT_FLOAT_EQ(AudioListener::volume(), 0.7f) << c.what;
    EXPECT_EQ(pauses_, (std::vector<bool>{true, false})) << c.what;
    cars_[1].speed = 15;
    Steps(10);
    EXPECT_GT(Race()->raceTime(), clock) << c.what << ": the clock runs again";
  }
}

TEST_F(RacePauseTest, LeavingAPausedRaceStartsTimeAndSoundAgain) {
  for (int way = 0; way < 3; ++way) {
    Restart();
    AudioListener::SetVolume(0.7f);
    Build(RaceType::Circuit, 1, 2);
    ToGo();
    Seconds(2);
    Race()->PauseRace();
    ASSERT_EQ(Time::timeScale(), 0);
    if (way == 0) Race()->ExitRace();
    if (way == 1) Race()->RestartRace();
    if (way == 2) Race()->NextRace();
    EXPECT_EQ(Time::timeScale(), 1) << way;
    EXPECT_FLOAT_EQ(AudioListener::volume(), 0.7f) << way;
    Steps(2);
    ASSERT_NE(Race(), nullptr);
    EXPECT_EQ(Race()->state(), RaceState::StartingGrid) << way << ": the race again";
  }
}

TEST_F(RacePauseTest, EachWayOutCanBeForbidden) {
  struct Case {
    int way;  // exit, restart, next
    bool allowed;
  };
  for (Case c : {Case{0, true}, Case{0, false}, Case{1, true}, Case{1, false}, Case{2, true},
                 Case{2, false}}) {
    Restart();
    Build(RaceType::Circuit, 1, 2, [c](RaceManager& r) {
      bool* flag[] = {&r.allowExit, &r.allowRestart, &r.allowNext};
      *flag[c.way] = c.allowed;
    });
    ToGo();
    Seconds(1);
    if (c.way == 0) Race()->ExitRace();
    if (c.way == 1) Race()->RestartRace();
    if (c.way == 2) Race()->NextRace();
    Steps(2);
    // Leaving builds the scene again: a new race on its grid.
    EXPECT_EQ(Race()->state(), c.allowed ? RaceState::StartingGrid : RaceState::Racing)
        << "way " << c.way << (c.allowed ? " allowed" : " forbidden");
  }
}

}  // namespace
