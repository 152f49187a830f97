/*
 * Checks curve evaluation, key order and tangent smoothing against values worked out by hand.
 * Curves are built from keys of time, value, in-tangent and out-tangent, then read back through
 * Evaluate or by key index. Smoothing rewrites a key's tangents, which in turn shape what Evaluate
 * returns, so keys sharing a time, where a slope would divide by zero, are tried as well.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/animation_curve.h"

namespace {

using engine::AnimationCurve;
using engine::Keyframe;

TEST(AnimationCurve, EvaluatesTheHermiteSplineOfItsKeys) {
  const AnimationCurve flat({{0, 0, 0, 0}, {1, 1, 0, 0}});  // eases in and out
  const AnimationCurve line = AnimationCurve::Linear(2, 10, 6, 30);
  // At time 0.5, a quarter into the 2 s segment, the out-tangent's weight is 0.140625, and
  // 0.140625 * 2 * 4 gives the expected 1.125.
  const AnimationCurve bent({{0, 0, 0, 4}, {2, 0, 0, 0}});  // leaves key 0 rising
  // An infinite tangent can't go through the cubic; the segment holds key 0's value until the next
  // key's time.
  const AnimationCurve step({{0, 1, 0, INFINITY}, {1, 5, 0, 0}, {2, 3, 0, 0}});
  const AnimationCurve unordered({{3, 9, 0, 0}, {1, 1, 0, 0}, {2, 4, 0, 0}});
  struct Case {
    const char* what;
    const AnimationCurve& curve;
    float time, value;
  };
  const Case cases[] = {
      {"eased start", flat, 0.25f, 0.15625f},
      {"eased middle", flat, 0.5f, 0.5f},
      {"eased end", flat, 0.75f, 0.84375f},
      {"before the first key", flat, -3, 0},
      {"after the last key", flat, 7, 1},
      {"on a key", line, 2, 10},
      {"straight line", line, 3, 15},
      {"straight line, late", line, 5.5f, 27.5f},
      {"tangent lifts the curve", bent, 0.5f, 1.125f},
      {"tangent lifts the curve, later", bent, 1.5f, 0.375f},
      {"infinite tangent holds", step, 0.99f, 1},
      {"after the step", step, 1, 5},
      {"next segment", step, 1.5f, 4},
      {"keys sorted by time", unordered, 1.5f, 2.5f},
      {"keys sorted by time, last", unordered, 3, 9},
  };
  for (const Case& c : cases) EXPECT_NEAR(c.curve.Evaluate(c.time), c.value, 1e-5f) << c.what;
  EXPECT_EQ(AnimationCurve().Evaluate(1), 0);
  EXPECT_EQ(AnimationCurve({{4, 7, 0, 0}}).Evaluate(-1), 7);
}

TEST(AnimationCurve, KeysGoInOrderOfTime) {
  AnimationCurve c({{0, 0, 0, 0}, {2, 2, 0, 0}});
  EXPECT_EQ(c.AddKey({1, 5, 0, 0}), 1);
  EXPECT_EQ(c.AddKey({-1, 5, 0, 0}), 0);
  EXPECT_EQ(c.AddKey({9, 5, 0, 0}), 4);
  // The times are now -1, 0, 1, 2, 9. Moving the first to 3 must sort it again, to index 3.
  c.MoveKey(0, {3, 1, 0, 0});
  ASSERT_EQ(c.length(), 5);
  for (int i = 1; i < c.length(); ++i) EXPECT_LE(c[i - 1].time, c[i].time);
  EXPECT_EQ(c[3].time, 3);
}

TEST(AnimationCurve, SmoothTangentsBlendTheSlopesAroundAKey) {
  // Slopes: 2 into key 1, -1 out of it.
  const std::vector<Keyframe> keys{{0, 0, 9, 9}, {1, 2, 9, 9}, {3, 0, 9, 9}};
  struct Case {
    int index;
    float weight, slope;
  };
  // Weight w gives ((1 + w) * 2 + (1 - w) * -1) / 2, so 0.5 gives (3 - 0.5) / 2 = 1.25.
  const Case cases[] = {
      {1, 0, 0.5f}, {1, 1, 2},  {1, -1, -1}, {1, 0.5f, 1.25f}, {1, 5, 2},  // weight kept in -1..1
      {0, 0, 2},    {2, 0, -1},                                            // ends: their one side
  };
  for (const Case& c : cases) {
    AnimationCurve curve(keys);
    curve.SmoothTangents(c.index, c.weight);
    EXPECT_FLOAT_EQ(curve[c.index].inTangent, c.slope) << c.index << " " << c.weight;
    EXPECT_FLOAT_EQ(curve[c.index].outTangent, c.slope) << c.index << " " << c.weight;
  }
  // Keys sharing a time make a flat side, never an infinite one.
  AnimationCurve twin({{0, 0, 0, 0}, {1, 2, 0, 0}, {1, 4, 0, 0}, {2, 4, 0, 0}});
  twin.SmoothTangents(1, 0);
  twin.SmoothTangents(2, 0);
  // Key 1 has slope 2 before it and counts 0 for the side with no time between, so the mean is 1.
  EXPECT_FLOAT_EQ(twin[1].outTangent, 1);
  EXPECT_FLOAT_EQ(twin[2].inTangent, 0);
  for (float t = 0; t <= 2; t += 0.125f) EXPECT_TRUE(std::isfinite(twin.Evaluate(t))) << t;
}

}  // namespace
