// Laps through a loop of gates, driven as scripted paths round a circle: only every gate in
// order, forwards, makes a lap.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "kits/racing/lap_counter.h"

namespace {

using engine::Vector3;
using racing::Gate;
using racing::LapCounter;

constexpr float kRadius = 100;
constexpr float kDeg = 3.14159265f / 180;

// On the circle at `degrees`, `out` metres beyond its line; driving forwards raises the angle.
Vector3 At(float degrees, float out = 0) {
  float r = kRadius + out;
  return {r * std::sin(degrees * kDeg), 0, r * std::cos(degrees * kDeg)};
}

// Four gates a quarter turn apart, 12 m each side of the line; the last at 0 degrees is the
// start/finish line.
LapCounter Loop() {
  std::vector<Gate> gates;
  for (float a : {90.0f, 180.0f, 270.0f, 360.0f})
    gates.push_back({At(a), {std::cos(a * kDeg), 0, -std::sin(a * kDeg)}, 12});
  return LapCounter(gates);
}

// A path: along the circle from one angle to another (either way), or straight to a point.
struct Leg {
  float from, to;
  float out = 0;
  bool straight = false;
};

struct Driven {
  int laps = 0;
  int next = 0;
  int lapEvents = 0;
};

Driven Drive(const std::vector<Leg>& legs) {
  LapCounter counter = Loop();
  Driven d;
  bool first = true;
  Vector3 last;
  for (const Leg& leg : legs) {
    int steps = static_cast<int>(std::ceil(std::fabs(leg.to - leg.from)));
    for (int i = 0; i <= steps; ++i) {
      float t = steps ? static_cast<float>(i) / steps : 1;
      Vector3 p = leg.straight
                      ? Vector3::LerpUnclamped(At(leg.from, leg.out), At(leg.to, leg.out), t)
                      : At(leg.from + (leg.to - leg.from) * t, leg.out);
      if (!first && counter.Move(last, p).what == LapCounter::Passed::Lap) ++d.lapEvents;
      first = false;
      last = p;
    }
  }
  d.laps = counter.laps();
  d.next = counter.nextGate();
  return d;
}

TEST(LapCounterTest, OnlyEveryGateInOrderForwardsMakesALap) {
  struct Case {
    std::string name;
    std::vector<Leg> legs;
    int laps;
    int next;
  };
  const std::vector<Case> cases = {
      {"one lap from the grid behind the line", {{-5, 365}}, 1, 0},
      {"two laps", {{-5, 725}}, 2, 0},
      {"short of the line", {{-5, 355}}, 0, 3},
      {"over the line backwards and forwards again",
       {{-5, 355}, {355, 380}, {380, 340}, {340, 370}},
       1,
       0},
      {"reversing back over the line after the lap", {{-5, 365}, {365, 350}, {350, 365}}, 1, 0},
      {"backwards from the start", {{-5, -370}}, 0, 0},
      {"over the line backwards at once, then a lap", {{5, -5}, {-5, 365}}, 1, 0},
      // A chord across the inside of the loop misses the 180-degree gate by 29 m.
      {"cutting past a gate", {{-5, 135}, {135, 225, 0, true}, {225, 365}}, 0, 1},
      {"past a gate beside it, beyond its width", {{-5, 170}, {170, 190, 20}, {190, 365}}, 0, 1},
      {"inside the gate's width", {{-5, 170}, {170, 190, 10}, {190, 365}}, 1, 0},
      {"a missed gate taken on the way round again",
       {{-5, 135}, {135, 225, 0, true}, {225, 725}},
       1,
       0},
  };
  for (const Case& c : cases) {
    Driven d = Drive(c.legs);
    EXPECT_EQ(d.laps, c.laps) << c.name;
    EXPECT_EQ(d.lapEvents, c.laps) << c.name;
    EXPECT_EQ(d.next, c.next) << c.name;
  }
}

TEST(LapCounterTest, TellsWhereAlongTheMoveTheGateWasCrossed) {
  LapCounter counter({{{0, 0, 0}, {0, 0, 2}, 5}});  // one gate: every crossing is a lap
  LapCounter::Crossing c = counter.Move({1, 0, -1}, {1, 0, 3});
  EXPECT_EQ(c.what, LapCounter::Passed::Lap);
  EXPECT_FLOAT_EQ(c.fraction, 0.25f);
  // Ending exactly on the line counts; starting on it does not count again.
  LapCounter onLine({{{0, 0, 0}, {0, 0, 1}, 5}});
  EXPECT_EQ(onLine.Move({0, 0, -1}, {0, 0, 0}).what, LapCounter::Passed::Lap);
  EXPECT_EQ(onLine.Move({0, 0, 0}, {0, 0, 1}).what, LapCounter::Passed::Nothing);
  EXPECT_EQ(onLine.laps(), 1);
}

TEST(LapCounterTest, WithoutGatesNothingCounts) {
  LapCounter none;
  EXPECT_EQ(none.Move({0, 0, -1}, {0, 0, 1}).what, LapCounter::Passed::Nothing);
  EXPECT_EQ(none.laps(), 0);
}

}  // namespace
