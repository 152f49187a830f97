// What ends a race for the player in each race type, on the round test track with carried
// cars: knockouts at each lap's end, the elimination clock, the checkpoint countdown, the
// time trial's target, speed-trap and drift scores, the give-up rule; and that every race
// ends for the player exactly once, with EndRace or with SetFailRace.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kits/racing/drift_scorer.h"
#include "kits/racing/race_rules.h"
#include "race/race_kit_fixture.h"

namespace {

using namespace race_kit_test;
using racing::DriftScorer;
using racing::PlayerResult;

class RaceRulesTest : public RaceKitTest {
 protected:
  void Race3(RaceType type, int laps, std::vector<float> speeds,
             std::function<void(RaceManager&)> configure = nullptr) {
    Restart();
    ends_.clear();
    fails_.clear();
    Build(type, static_cast<int>(speeds.size()) - 1, laps, configure);
    // On the line itself, so that a car's speed is its speed along the loop.
    for (size_t i = 0; i < speeds.size(); ++i) {
      cars_[i].speed = speeds[i];
      cars_[i].lateral = 0;
    }
    ToGo();
  }
  bool PlayerDone() { return Race()->result().kind != PlayerResult::Kind::None; }
  std::vector<std::string> Names(const std::vector<int>& racers) {
    std::vector<std::string> out;
    for (int i : racers) out.push_back(Stats(i).name);
    return out;
  }
};

TEST_F(RaceRulesTest, LapKnockoutTakesTheLastOutAtEachLapsEnd) {
  struct Case {
    const char* what;
    std::vector<float> speeds;  // player first
    std::vector<int> outInOrder;
    int winner;
    bool playerFails;
  };
  const Case cases[] = {
      {"the slowest goes first, then the next", {22, 18, 20}, {1, 2}, 0, false},
      {"the player last at lap 2's end is out", {20, 18, 22}, {1, 0}, 2, true},
      {"the player last at lap 1's end is out", {16, 18, 22}, {0, 1}, 2, true},
  };
  for (const Case& c : cases) {
    Race3(RaceType::LapKnockout, 9, c.speeds);
    EXPECT_EQ(Race()->laps(), 2) << c.what << ": a lap per opponent, whatever is stored";
    RunUntil([&] { return Race()->runningCount() == 0; });
    std::vector<int> out;
    for (int i : {0, 1, 2})
      if (Stats(i).knockedOut) out.push_back(i);
    std::sort(out.begin(), out.end(),
              [&](int a, int b) { return Stats(a).knockedOutAt < Stats(b).knockedOutAt; });
    EXPECT_EQ(out, c.outInOrder) << c.what;
    EXPECT_TRUE(Stats(c.winner).finished) << c.what;
    EXPECT_EQ(Stats(c.winner).position, 1) << c.what;
    // Each was out the moment the second-to-last one finished the lap it could not.
    int first = c.outInOrder[0];
    int lapsOfFirst = Stats(first).lapsDone;
    EXPECT_EQ(lapsOfFirst, 0) << c.what;
    if (c.playerFails) {
      EXPECT_EQ(Race()->state(), RaceState::KnockedOut) << c.what;
      ASSERT_EQ(fails_.size(), 1u) << c.what;
      EXPECT_EQ(fails_[0].rfind("KNOCKED OUT: Last to finish lap ", 0), 0u) << fails_[0];
      EXPECT_TRUE(ends_.empty()) << c.what;
      EXPECT_EQ(Race()->result().rank, Stats(0).position) << c.what;
    } else {
      EXPECT_EQ(Race()->state(), RaceState::Complete) << c.what;
      EXPECT_EQ(ends_, std::vector<int>{1}) << c.what;
      EXPECT_TRUE(fails_.empty()) << c.what;
    }
    // An opponent out of the race leaves the road.
    for (int i : c.outInOrder) {
      if (i != 0) {
        EXPECT_FALSE(CarOf(i).activeSelf()) << c.what;
      }
    }
  }
}

TEST_F(RaceRulesTest, EliminationTakesTheLastPlacedOutOnTheClock) {
  struct Case {
    const char* what;
    std::vector<float> speeds;
    float interval;
    int laps;
    std::vector<int> outInOrder;
    std::vector<float> outAt;
    int winner;
  };
  const Case cases[] = {
      {"every 10 s the last one, the player winning", {22, 18, 20}, 10, 9, {1, 2}, {10, 20}, 0},
      {"the player last when the clock runs out", {20, 18, 22}, 10, 9, {1, 0}, {10, 20}, 2},
      {"the laps run out first: the finishing order", {22, 18, 20}, 100, 1, {}, {}, 0},
  };
  for (const Case& c : cases) {
    Race3(RaceType::Elimination, c.laps, c.speeds,
          [&](RaceManager& r) { r.eliminationInterval = c.interval; });
    RunUntil([&] { return Race()->runningCount() == 0; }, 300);
    std::vector<int> out;
    std::vector<float> at;
    for (int i : {0, 1, 2})
      if (Stats(i).knockedOut) out.push_back(i);
    std::sort(out.begin(), out.end(),
              [&](int a, int b) { return Stats(a).knockedOutAt < Stats(b).knockedOutAt; });
    for (int i : out) at.push_back(Stats(i).knockedOutAt);
    EXPECT_EQ(out, c.outInOrder) << c.what;
    ASSERT_EQ(at.size(), c.outAt.size()) << c.what;
    for (size_t k = 0; k < at.size(); ++k) EXPECT_NEAR(at[k], c.outAt[k], kStep * 1.5f) << c.what;
    EXPECT_EQ(Stats(c.winner).position, 1) << c.what;
    bool playerOut = std::find(out.begin(), out.end(), 0) != out.end();
    EXPECT_EQ(fails_.size(), playerOut ? 1u : 0u) << c.what;
    EXPECT_EQ(ends_.size(), playerOut ? 0u : 1u) << c.what;
    if (!playerOut) {
      ASSERT_EQ(ends_.size(), 1u);
      EXPECT_EQ(ends_[0], Stats(0).position) << c.what;
    }
  }
  // Without an interval given, the eliminations share out the race at 20 m/s.
  Race3(RaceType::Elimination, 3, {20, 20, 20});
  auto* rules = dynamic_cast<const racing::EliminationRules*>(&Race()->rules());
  ASSERT_TRUE(rules);
  EXPECT_NEAR(rules->untilNext(), Race()->racingLine().length() * 3 / 20 / 3, 0.1f);
}

TEST_F(RaceRulesTest, TheCheckpointClockRunsOutOrIsKeptUp) {
  struct Case {
    const char* what;
    float speed;  // the player's; the reference is 15 m/s with 5 s more at the start
    bool fails;
    float failsAt;
  };
  // The first section is the 8 m from the grid slot to the line and a quarter lap more.
  const float first = 8 + LoopLength() / 4;
  const Case cases[] = {
      {"faster than the reference, never short", 20, false, 0},
      {"slower: out of time before the first checkpoint", 10, true, 5 + first / 15},
      {"a little slower: the checkpoints' time runs out further on", 14, true, 0},
  };
  for (const Case& c : cases) {
    Race3(RaceType::Checkpoints, 3, {c.speed, 30});
    auto* rules = dynamic_cast<const racing::CheckpointsRules*>(&Race()->rules());
    ASSERT_TRUE(rules);
    EXPECT_NEAR(rules->timeLeft(), 5 + first / 15, 0.1f) << c.what;
    RunUntil([&] { return PlayerDone(); });
    if (!c.fails) {
      EXPECT_EQ(ends_, std::vector<int>{2}) << c.what << ": the finishing order";
      EXPECT_TRUE(fails_.empty()) << c.what;
      continue;
    }
    EXPECT_EQ(Race()->state(), RaceState::KnockedOut) << c.what;
    ASSERT_EQ(fails_.size(), 1u) << c.what;
    EXPECT_EQ(fails_[0].rfind("TIME UP: Out of time before checkpoint ", 0), 0u) << fails_[0];
    if (c.failsAt > 0) {
      EXPECT_NEAR(Race()->raceTime(), c.failsAt, 0.05f) << c.what;
      EXPECT_EQ(fails_[0], "TIME UP: Out of time before checkpoint 1");
    } else {
      EXPECT_GT(Stats(0).nextCheckpoint + Stats(0).lapsDone * 4, 1) << c.what << ": got further";
    }
    EXPECT_TRUE(ends_.empty()) << c.what;
  }
}

TEST_F(RaceRulesTest, TheTimeTrialIsWonWithinTheTargetAndFailedPastIt) {
  struct Case {
    const char* what;
    float speed;
    int opponents;
    bool beaten;
  };
  // One lap from the grid: 8 m more than the loop; the target is 40 s.
  const Case cases[] = {
      {"alone, well within", 20, 0, true},
      {"slower rivals or faster, first when within", 17, 2, true},
      {"past the target before the line", 15, 0, false},
  };
  for (const Case& c : cases) {
    std::vector<float> speeds{c.speed};
    for (int k = 0; k < c.opponents; ++k) speeds.push_back(k ? 10.0f : 40.0f);
    Race3(RaceType::TimeTrial, 1, speeds, [](RaceManager& r) { r.targetLapTime = 40; });
    EXPECT_FLOAT_EQ(Race()->targetTime(), 40);
    RunUntil([&] { return PlayerDone(); });
    if (c.beaten) {
      EXPECT_EQ(ends_, std::vector<int>{1}) << c.what;
      EXPECT_TRUE(fails_.empty()) << c.what;
      EXPECT_NEAR(Stats(0).finishTime, (LoopLength() + 8) / c.speed, 0.1f) << c.what;
    } else {
      EXPECT_TRUE(ends_.empty()) << c.what;
      EXPECT_EQ(fails_, std::vector<std::string>{"TIME UP: The target was 0:40.00"}) << c.what;
      EXPECT_NEAR(Race()->raceTime(), 40, 0.05f) << c.what << ": the moment it was missed";
      EXPECT_FALSE(Stats(0).finished) << c.what;
    }
  }
}

TEST_F(RaceRulesTest, SpeedTrapsScoreTheSpeedThroughThemAndRankByScore) {
  // The rival is quicker round the lap but lifts through the traps; the player keeps 20 m/s.
  Race3(RaceType::SpeedTrap, 2, {20, 0, 8});
  auto slowInTraps = [](float at) {
    float d = std::fmod(at + 10 * LoopLength(), LoopLength());
    return std::fabs(d - kTrapA) < 15 || std::fabs(d - kTrapB) < 15 ? 10.0f : 45.0f;
  };
  cars_[1].pace = slowInTraps;
  RunUntil([&] { return PlayerDone(); });
  ASSERT_TRUE(Stats(1).finished);
  EXPECT_LT(Stats(1).finishTime, Stats(0).finishTime) << "the rival was home first";
  EXPECT_EQ(ends_, std::vector<int>{1}) << "but the player scored more";
  ASSERT_EQ(Stats(0).trapSpeeds.size(), 4u);
  for (float v : Stats(0).trapSpeeds) EXPECT_NEAR(v, 72, 0.5f);
  EXPECT_NEAR(Stats(0).score, 4 * 72, 2);
  EXPECT_NEAR(Stats(1).score, 4 * 36, 2);
  // The third, slow one had passed two traps by the player's finish; the scoring closed with
  // the player's finish, so it keeps what it had.
  float third = Stats(2).score;
  EXPECT_EQ(Stats(2).trapSpeeds.size(), 2u) << "by the player's finish";
  RunUntil([&] { return Stats(2).finished; });
  EXPECT_FLOAT_EQ(Stats(2).score, third);
  EXPECT_EQ(Order(), (std::vector<int>{0, 1, 2}));
}

TEST(DriftScorerTest, SlidesScoreAngleTimesSpeedWithCombos) {
  struct Case {
    const char* what;
    float slip, speed, seconds;
    float banked;
    int combo;
  };
  // Points: slip (degrees) × km/h × s / 10, times the combo the slide reached.
  const Case cases[] = {
      {"too straight to count", 6, 20, 3, 0, 0},
      {"too slow to count", 30, 6, 3, 0, 0},
      {"a short slide, no combo", 20, 20, 1.0f, 20 * 72 * 1.0f / 10, 1},
      {"held past two steps of the combo", 20, 20, 3.2f, 20 * 72 * 3.2f / 10 * 3, 3},
      {"the combo stops at five", 10, 20, 9.0f, 10 * 72 * 9.0f / 10 * 5, 5},
      {"a spin loses the slide", 95, 20, 2.0f, 0, 0},
  };
  for (const Case& c : cases) {
    DriftScorer s;
    int steps = static_cast<int>(std::lround(c.seconds / 0.02f));
    for (int k = 0; k < steps; ++k) s.Step(c.slip, c.speed, 0.02f);
    for (int k = 0; k < 40; ++k) s.Step(0, c.speed, 0.02f);  // grip again: the slide ends
    EXPECT_NEAR(s.score(), c.banked, c.banked * 0.01f + 0.01f) << c.what;
    EXPECT_EQ(s.bestCombo(), c.combo) << c.what;
  }
  // A slide that turns into a spin after scoring loses what it had not banked.
  DriftScorer s;
  for (int k = 0; k < 100; ++k) s.Step(20, 20, 0.02f);
  EXPECT_GT(s.slide(), 0);
  s.Step(120, 20, 0.02f);
  for (int k = 0; k < 40; ++k) s.Step(0, 20, 0.02f);
  EXPECT_EQ(s.score(), 0);
  // A short grip between two slides keeps them one slide.
  DriftScorer joined;
  for (int k = 0; k < 60; ++k) joined.Step(20, 20, 0.02f);
  for (int k = 0; k < 10; ++k) joined.Step(0, 20, 0.02f);
  EXPECT_TRUE(joined.sliding());
  for (int k = 0; k < 60; ++k) joined.Step(20, 20, 0.02f);
  joined.Bank();
  EXPECT_EQ(joined.bestCombo(), 2);
}

TEST_F(RaceRulesTest, DriftScoresThePlayersSlideAndTheRivalsCornering) {
  // Player: 20° sideways through the first half lap; rival one (Easy) and two (Hard) round the
  // 100 m bend at 28 m/s, beyond the grip either plans on (of 9.81 m/s² without a car).
  Race3(RaceType::Drift, 1, {20, 28, 28}, [](RaceManager& r) {
    r.setup.difficulty = racing::AiDifficulty::Custom;
    r.customPace = 0;
  });
  Race()->racers()[2].skill = racing::DriverSkill::ForPace(1);
  cars_[0].yaw = 20;
  RunUntil([&] { return cars_[0].at > LoopLength() / 2; });
  cars_[0].yaw = 0;
  RunUntil([&] { return PlayerDone(); });
  const float slideSeconds = (LoopLength() / 2 + 8) / 20;
  EXPECT_NEAR(Stats(0).score, 20 * 72 * slideSeconds / 10 * 5, 0.03f * 20 * 72 * slideSeconds / 2)
      << "the whole half lap one slide, at the top combo";
  // Each at its limit all the way round: its skill's angle × 100.8 km/h, at the top combo.
  for (int i : {1, 2}) {
    const float rivalSeconds = (LoopLength() - SlotDistance(i)) / 28;
    float angle = Race()->racers()[i].skill.driftAngle;
    EXPECT_NEAR(Stats(i).score, angle * 100.8f * rivalSeconds / 10 * 5,
                0.03f * angle * 100.8f * rivalSeconds / 2)
        << "rival " << i;
  }
  EXPECT_GT(Stats(2).score, Stats(1).score) << "a harder rival holds a bigger slide";
  // Ranked by score: the rivals were home first.
  ASSERT_TRUE(Stats(1).finished && Stats(2).finished);
  EXPECT_EQ(ends_.size(), 1u);
  EXPECT_EQ(ends_[0], Stats(0).position);
  EXPECT_EQ(Order()[0], Stats(0).score > Stats(2).score ? 0 : 2);
}

TEST_F(RaceRulesTest, APlayerWhoNeverFinishesEndsLast30SecondsAfterTheOthers) {
  struct Case {
    const char* what;
    RaceType type;
    bool fails;  // the time trial's result without a finish
  };
  const Case cases[] = {
      {"circuit", RaceType::Circuit, false},
      {"speed trap, ranked by score", RaceType::SpeedTrap, false},
      {"drift, ranked by score", RaceType::Drift, false},
      {"time trial: a miss", RaceType::TimeTrial, true},
  };
  for (const Case& c : cases) {
    Race3(c.type, 1, {0, 30, 25}, [](RaceManager& r) { r.targetLapTime = 1000; });
    RunUntil([&] { return Stats(1).finished && Stats(2).finished; });
    const float lastIn = Race()->raceTime();
    RunUntil([&] { return PlayerDone(); }, lastIn + 60);
    EXPECT_NEAR(Race()->raceTime(), lastIn + 30, 0.05f) << c.what;
    EXPECT_EQ(Stats(0).position, 3) << c.what;
    EXPECT_TRUE(Stats(0).gaveUp) << c.what;
    if (c.fails) {
      EXPECT_TRUE(ends_.empty()) << c.what;
      EXPECT_EQ(fails_.size(), 1u) << c.what;
    } else {
      EXPECT_EQ(ends_, std::vector<int>{3}) << c.what;
      EXPECT_TRUE(fails_.empty()) << c.what;
      EXPECT_EQ(Race()->state(), RaceState::Complete) << c.what;
    }
  }
  // Alone on the track there is no one to wait for: no result until the player's own.
  Race3(RaceType::Circuit, 1, {0});
  Seconds(60);
  EXPECT_FALSE(PlayerDone());
}

// Every type, the player winning, losing and standing still: one result, never both; and a
// second EndRace (or one after a failed race) changes nothing.
TEST_F(RaceRulesTest, ThePlayersRaceEndsExactlyOnceEitherWay) {
  for (int t = 0; t < racing::kRaceTypeCount; ++t) {
    RaceType type = static_cast<RaceType>(t);
    for (float speed : {30.0f, 15.0f, 0.0f}) {
      Race3(type, 2, {speed, 22, 19}, [](RaceManager& r) {
        r.targetLapTime = 35;
        r.eliminationInterval = 25;
      });
      RunUntil([&] { return Race()->runningCount() == 0; }, 400);
      std::string what = std::string(racing::RaceTypeName(type)) + " at " + std::to_string(speed);
      EXPECT_EQ(ends_.size() + fails_.size(), 1u) << what;
      EXPECT_TRUE(Race()->state() == RaceState::Complete ||
                  Race()->state() == RaceState::KnockedOut)
          << what;
      EXPECT_EQ(Race()->state() == RaceState::KnockedOut, !fails_.empty()) << what;
      Race()->EndRace(1);
      Race()->FailRace("AGAIN", "no");
      EXPECT_EQ(ends_.size() + fails_.size(), 1u) << what << ", called again";
      // Every place used once.
      std::vector<int> places;
      for (int i = 0; i < 3; ++i) places.push_back(Stats(i).position);
      std::sort(places.begin(), places.end());
      EXPECT_EQ(places, (std::vector<int>{1, 2, 3})) << what;
    }
  }
}

}  // namespace
