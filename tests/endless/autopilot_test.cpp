// The endless autopilot's lane choice on small road scenes: five lanes, the car in the middle
// one at top speed, closing fast on slow traffic.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "endless/autopilot.h"

using namespace engine;

namespace {

using Obstacle = EndlessAutopilot::Obstacle;
using Reward = EndlessAutopilot::Reward;

constexpr float kCarSpeed = 57;  // m/s, the slowest player car's top speed
const std::vector<float> kLanes{-7, -3.5f, 0, 3.5f, 7};

Obstacle Traffic(int lane, float dz, float speed = 18) {
  Obstacle o;
  o.position = {kLanes[lane], 0, dz};
  o.speedZ = speed;
  o.halfLength = 2.1f;
  o.targetX = kLanes[lane];
  return o;
}

// A row of coins down a lane, from dz on.
std::vector<Reward> Coins(int lane, float dz) {
  std::vector<Reward> out;
  for (int i = 0; i < 6; ++i) out.push_back({{kLanes[lane], 0, dz + i * 3.0f}, 1});
  return out;
}

struct Scene {
  const char* name;
  std::vector<Obstacle> traffic;
  std::vector<Reward> rewards;
  float boostSeconds;
  std::vector<int> lanes;  // the lanes it may choose
};

TEST(EndlessAutopilotTest, ChoosesTheLaneAPlayerWould) {
  const std::vector<Reward> bolt{{{kLanes[2], 0, 40}, 6}};
  const Scene scenes[] = {
      {"coins on a clear road", {}, Coins(3, 40), 0, {3}},
      // Its lane is blocked just ahead, so it must change now; the coins lie on the left.
      // A car alongside there, that the change would clear by a hair at this closing speed,
      // sends it right instead.
      {"a car alongside, too close for the closing speed",
       {Traffic(2, 20), Traffic(1, -1)},
       Coins(1, 40),
       0,
       {3}},
      // A car just passed there is clear behind by the time the car crosses the line.
      {"in ahead of a car just passed", {Traffic(2, 20), Traffic(1, -4)}, Coins(1, 40), 0, {1}},
      // Of two clear lanes, the one with no car keeping pace beside it: that car may change
      // lanes at any moment.
      {"away from a car keeping pace", {Traffic(2, 20), Traffic(0, 3, 55)}, {}, 0, {3}},
      // Boosted past the car ahead, it keeps its lane for the bolt.
      {"boosted through traffic for a bolt", {Traffic(2, 17)}, bolt, 3, {2}},
      {"the booster ends before the car ahead", {Traffic(2, 17)}, bolt, 0.6f, {1, 3}},
  };
  for (const Scene& s : scenes) {
    EndlessAutopilot::Plan plan;
    plan.boostSeconds = s.boostSeconds;
    int lane =
        EndlessAutopilot::ChooseLane(kLanes, 2, {0, 0, 0}, kCarSpeed, s.traffic, s.rewards, plan);
    EXPECT_NE(std::find(s.lanes.begin(), s.lanes.end(), lane), s.lanes.end())
        << s.name << ": chose lane " << lane;
  }
}

// A fast car catching up a slow one in its lane brakes, even when the slow one lies past the
// horizon the plan reads: the lane that looks clear is taken soon. Lanes 0 and 4 hold cars
// keeping pace alongside, so the car's way out is lane 1 or lane 3; its own is blocked ahead.
TEST(EndlessAutopilotTest, ACarHeldUpAheadCountsAsSlow) {
  struct Case {
    float slowGap;  // how far the slow car is ahead of the fast one in lane 1
    int lane;
  };
  for (Case c : {Case{50, 3}, Case{70, 1}}) {
    // Listed out of road order, the slow car first.
    std::vector<Obstacle> traffic{
        Traffic(1, 40 + c.slowGap, 5), Traffic(2, 20),          Traffic(3, 55), Traffic(1, 40, 56),
        Traffic(0, 0, kCarSpeed),      Traffic(4, 0, kCarSpeed)};
    EndlessAutopilot::Plan plan;
    plan.lookAhead = 60;
    int lane = EndlessAutopilot::ChooseLane(kLanes, 2, {0, 0, 0}, kCarSpeed, traffic, {}, plan);
    EXPECT_EQ(lane, c.lane) << "slow car " << c.slowGap << " m ahead of the fast one";
  }
}

// On a road wider than the planner works on at once, a way out through a lane on the far
// side of that split counts as much as any other: staying, it can still leave its lane for
// the clear one beside it before the slow car ahead.
TEST(EndlessAutopilotTest, AWideRoadPlansAcrossEveryLane) {
  std::vector<float> lanes;
  for (int i = 0; i < 12; ++i) lanes.push_back(3.5f * static_cast<float>(i));
  auto traffic = [&](int lane, float dz) {
    Obstacle o;
    o.position = {lanes[lane], 0, dz};
    o.speedZ = 18;
    o.halfLength = 2.1f;
    o.targetX = lanes[lane];
    return o;
  };
  for (int from : {7, 8}) {
    int through = from == 7 ? 8 : 7;
    // Its own lane is blocked in about four seconds; every lane away from the split holds a
    // queue of slow cars from about a second and a half on, too close to slip between.
    std::vector<Obstacle> cars{traffic(from, 150)};
    for (int l = 0; l < 12; ++l)
      if ((from == 7 && l < 7) || (from == 8 && l > 8))
        for (float dz = 60; dz < 330; dz += 10) cars.push_back(traffic(l, dz));
    int lane = EndlessAutopilot::ChooseLane(lanes, from, {lanes[from], 0, 0}, kCarSpeed, cars, {},
                                            EndlessAutopilot::Plan{});
    EXPECT_EQ(lane, from) << "from lane " << from << " (the way out is lane " << through << ")";
  }
}

}  // namespace
