// Where each racer stands: the order of standings (finished, running, out, by score), how far
// into the race a place on the line is, and whole races of carried cars: laps and positions
// through ties, passes, a car put back after being stuck, a cut checkpoint, and finishes
// settled within one step.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "kits/racing/race_distance.h"
#include "kits/racing/race_order.h"
#include "race/race_kit_fixture.h"

namespace {

using namespace race_kit_test;
using racing::RaceDistance;
using racing::RaceOrder;
using racing::Standing;

TEST(RaceOrderTest, FinishedThenRunningThenOutWithTiesToTheGrid) {
  struct Case {
    const char* what;
    std::vector<Standing> standings;
    bool byScore;
    std::vector<int> order;
  };
  auto running = [](float progress, int slot) {
    Standing s;
    s.progress = progress;
    s.slot = slot;
    return s;
  };
  auto done = [](float at, int slot) {
    Standing s;
    s.finished = true;
    s.finishTime = at;
    s.progress = 1000;
    s.slot = slot;
    return s;
  };
  auto out = [](float at, int slot) {
    Standing s;
    s.out = true;
    s.outTime = at;
    s.progress = 5000;  // however far it got
    s.slot = slot;
    return s;
  };
  auto scored = [](Standing s, float score) {
    s.score = score;
    return s;
  };
  const Case cases[] = {
      {"by progress", {running(10, 0), running(30, 1), running(20, 2)}, false, {1, 2, 0}},
      {"a tie goes to the grid",
       {running(20, 2), running(20, 0), running(20, 1)},
       false,
       {1, 2, 0}},
      {"the finished first, in finishing order",
       {running(900, 0), done(61, 1), done(60, 2)},
       false,
       {2, 1, 0}},
      {"a dead heat goes to the grid", {done(60, 1), done(60, 0)}, false, {1, 0}},
      {"out last, the last to go out first",
       {out(10, 0), running(5, 1), out(20, 2), done(90, 3)},
       false,
       {3, 1, 2, 0}},
      {"by score, finished or not",
       {scored(done(60, 0), 100), scored(running(5, 1), 300)},
       true,
       {1, 0}},
      {"an equal score goes to the one who finished",
       {scored(running(5, 0), 100), scored(done(70, 1), 100)},
       true,
       {1, 0}},
      {"out still last when ranked by score",
       {scored(out(10, 0), 999), scored(running(0, 1), 1)},
       true,
       {1, 0}},
  };
  for (const Case& c : cases) EXPECT_EQ(RaceOrder(c.standings, c.byScore), c.order) << c.what;
}

TEST(RaceDistanceTest, TheGatesSettleTheLap) {
  // A straight-sided square loop of 400 m, start line at 100, gates at 200, 300, 400(=0), 100.
  std::vector<Vector3> nodes;
  for (float d = 0; d < 400; d += 2) {
    float s = d;
    Vector3 p = s < 100   ? Vector3{0, 0, s}
                : s < 200 ? Vector3{s - 100, 0, 100}
                : s < 300 ? Vector3{100, 0, 300 - s}
                          : Vector3{400 - s, 0, 0};
    nodes.push_back(p);
  }
  vehicle::RacingLine line(nodes);
  auto gateAt = [&line](float d) { return racing::Gate{line.PointAt(d), line.DirectionAt(d), 10}; };
  RaceDistance distance(line, {gateAt(200), gateAt(300), gateAt(0), gateAt(100)});
  ASSERT_NEAR(distance.lapLength(), 400, 0.5f);
  EXPECT_NEAR(distance.startLine(), 100, 0.01f);
  EXPECT_NEAR(distance.GateDistance(0), 100, 0.01f);
  EXPECT_NEAR(distance.GateDistance(3), 400, 0.5f);
  struct Case {
    const char* what;
    int laps, next;
    float along;
    std::optional<float> previous;
    float progress;
  };
  const Case cases[] = {
      {"on the grid, behind the line", 0, 0, 92, {}, -8},
      {"just over the line", 0, 0, 103, {}, 3},
      {"past the first gate", 0, 1, 250, {}, 150},
      {"nearly round, the line ahead", 0, 3, 95, {}, 395},
      {"a lap done, over the line again", 1, 0, 104, {}, 404},
      {"back over the line after a lap", 1, 0, 98, {}, 398},
      {"just round the first gate without passing it: no further than it", 0, 0, 230, {}, 100},
      {"two laps and most of a third", 2, 3, 60, {}, 1160},
      {"over the line, a step on from just short of it", 1, 0, 100.5f, 399.6f, 400.5f},
      {"far past a gate it missed, held at the gate", 0, 0, 350, 100, 100},
      {"the grid, a step on", 0, 0, 92.5f, -8, -7.5f},
  };
  for (const Case& c : cases)
    EXPECT_NEAR(distance.Progress(c.laps, c.next, c.along, c.previous), c.progress, 0.6f) << c.what;
}

// Carried cars: each racer's speed (m/s) and place across the road, in segments from a race
// time on; and at most one car stuck and put back.
struct Segment {
  float from;  // race time
  float speed;
  float lateral = 0;
};

class CarriedRaceTest : public RaceKitTest {
 protected:
  void Apply(const std::vector<std::vector<Segment>>& scripts, float t) {
    for (size_t i = 0; i < scripts.size(); ++i)
      for (const Segment& s : scripts[i])
        if (t >= s.from) {
          cars_[i].speed = s.speed;
          cars_[i].lateral = s.lateral;
        }
  }
  // Puts the car where the recovery put it, for its script to carry on from.
  void FollowReset(int i) {
    Vector3 p = CarOf(i).transform().position();
    float a = std::atan2(p.z, kRadius - p.x);
    float lap = std::floor(cars_[i].at / LoopLength());
    float at = (a < 0 ? a + 2 * Mathf::PI : a) * kRadius + lap * LoopLength();
    if (at > cars_[i].at + LoopLength() / 2) at -= LoopLength();
    cars_[i].at = at;
    cars_[i].lateral = 0;
  }
};

TEST_F(CarriedRaceTest, LapsAndPositionsFollowTheScriptedRace) {
  struct Case {
    const char* what;
    std::vector<std::vector<Segment>> scripts;  // by grid slot
    float startTogether = false;                // slots 1 and 2 level, on the line
    float seconds;
    int stuck = -1;  // a racer stuck from 20 s and put back at 26 s
    std::vector<int> order;
    std::vector<int> laps;
  };
  const Case cases[] = {
      {"the grid order holds at an equal speed",
       {{{0, 20}}, {{0, 20}}, {{0, 20}}},
       false,
       40,
       -1,
       {0, 1, 2},
       {1, 1, 1}},
      {"level on the road, the higher grid slot is ahead",
       {{{0, 20}}, {{0, 22}}, {{0, 22}}},
       true,
       40,
       -1,
       {1, 2, 0},
       {1, 1, 1}},
      {"the faster car passes and laps the slowest",
       {{{0, 12}}, {{0, 18}}, {{0, 30}}},
       false,
       50,
       -1,
       {2, 1, 0},
       {0, 1, 2}},
      {"a car stuck and put back drops behind and keeps its laps",
       {{{0, 20}}, {{0, 20}}, {{0, 21}, {20, 0}, {26, 21}}},
       false,
       60,
       2,
       {0, 1, 2},
       {1, 1, 1}},
      {"cutting past a checkpoint gains no place",
       {{{0, 20}}, {{0, 20}}, {{0, 26}, {6, 26, 40}, {10, 26}}},
       false,
       30,
       -1,
       {0, 1, 2},
       {0, 0, 0}},
  };
  for (const Case& c : cases) {
    Restart();
    ends_.clear();
    Build(RaceType::Circuit, 2, 5);
    if (c.startTogether) {
      cars_[1].lateral = cars_[2].lateral = 0;
      cars_[2].at = cars_[1].at;
    }
    ToGo();
    while (Race()->raceTime() < c.seconds) {
      float t = Race()->raceTime();
      Apply(c.scripts, t);
      if (c.stuck >= 0 && std::fabs(t - 26) < kStep / 2) {
        CarOf(c.stuck).GetComponent<vehicle::VehicleRecovery>()->ResetNow();
        FollowReset(c.stuck);
      }
      Step();
    }
    EXPECT_EQ(Order(), c.order) << c.what;
    for (int i = 0; i < 3; ++i) {
      EXPECT_EQ(Stats(i).lapsDone, c.laps[i]) << c.what << ", racer " << i;
      EXPECT_EQ(Stats(i).position,
                std::find(c.order.begin(), c.order.end(), i) - c.order.begin() + 1)
          << c.what << ", racer " << i;
    }
    if (c.stuck >= 0) {
      EXPECT_EQ(Stats(c.stuck).resets, 1) << c.what;
      // Stuck for 6 s, it finished lap 1 later than the others.
      EXPECT_GT(Stats(c.stuck).lapTimes.at(0), Stats(0).lapTimes.at(0)) << c.what;
    }
  }
}

// Two cars (the player first on the grid) carried to just short of the finish of a one-lap
// race, then each over the line in one move, the player's and the opponent's given as where
// they start and end the move, in metres from the line.
TEST_F(CarriedRaceTest, TheFinishIsSettledWithinTheStep) {
  struct Case {
    const char* what;
    float playerFrom, playerTo, rivalFrom, rivalTo;
    int first;
    float playerFraction, rivalFraction;  // of the step, when each crossed
  };
  const Case cases[] = {
      {"passing on the last metre", -0.2f, 0.2f, -0.5f, 1.5f, 1, 0.5f, 0.25f},
      {"both in one step, the earlier crossing first", -0.2f, 0.2f, -1.0f, 0.5f, 0, 0.5f, 2.0f / 3},
      {"a dead heat goes to the higher grid slot", -0.3f, 0.3f, -0.3f, 0.3f, 0, 0.5f, 0.5f},
  };
  for (const Case& c : cases) {
    Restart();
    ends_.clear();
    Build(RaceType::Circuit, 1, 1);
    cars_[0].lateral = -2;
    cars_[1].lateral = 2;
    ToGo();
    const float line = LoopLength();
    // Round at 20 m/s, the rival just behind, until both are 2 m short of the line.
    cars_[0].speed = cars_[1].speed = 20;
    while (cars_[0].at < line - 40) Step();
    cars_[0].speed = cars_[1].speed = 0;
    cars_[0].at = line - 2;
    cars_[1].at = line - 3;
    Steps(2);
    cars_[0].at = line + c.playerFrom;
    cars_[1].at = line + c.rivalFrom;
    Steps(1);
    ASSERT_FALSE(Stats(0).finished || Stats(1).finished) << c.what;
    const float before = Race()->raceTime();
    cars_[0].at = line + c.playerTo;
    cars_[1].at = line + c.rivalTo;
    Steps(1);
    ASSERT_TRUE(Stats(0).finished && Stats(1).finished) << c.what;
    EXPECT_EQ(Order().front(), c.first) << c.what;
    EXPECT_NEAR(Stats(0).finishTime, before + c.playerFraction * kStep, 1e-3f) << c.what;
    EXPECT_NEAR(Stats(1).finishTime, before + c.rivalFraction * kStep, 1e-3f) << c.what;
    ASSERT_EQ(ends_.size(), 1u) << c.what;
    EXPECT_EQ(ends_[0], c.first == 0 ? 1 : 2) << c.what << ": the player's rank";
  }
}

}  // namespace
