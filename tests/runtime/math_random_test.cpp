// Engine math conventions and the random source's range rules.
#include <gtest/gtest.h>

#include <set>

#include "platform/application.h"
#include "platform/math.h"
#include "platform/random.h"
#include "support/world.h"

namespace {

using namespace engine;

void ExpectNear(Vector3 a, Vector3 b) {
  EXPECT_NEAR(a.x, b.x, 1e-4f);
  EXPECT_NEAR(a.y, b.y, 1e-4f);
  EXPECT_NEAR(a.z, b.z, 1e-4f);
}

TEST(MathTest, EulerAnglesTurnAsGameCodeExpectsAndRoundTrip) {
  // +90 about y turns forward (+z) to the right (+x).
  ExpectNear(Quaternion::Euler(0, 90, 0) * Vector3::forward(), Vector3::right());
  // +90 about x pitches forward down.
  ExpectNear(Quaternion::Euler(90, 0, 0) * Vector3::forward(), Vector3::down());
  // The angles read back lie in 0 to 360, so 350 is not returned as -10. x stays away from 90 and
  // 270, where y and z turn about the same axis and have no unique values.
  for (Vector3 e :
       {Vector3{10, 20, 30}, Vector3{350, 45, 5}, Vector3{0, 270, 0}, Vector3{30, 0, 300}}) {
    ExpectNear(Quaternion::Euler(e).eulerAngles(), e);
  }
  ExpectNear(Quaternion::LookRotation(Vector3::right()) * Vector3::forward(), Vector3::right());
  EXPECT_NEAR(Quaternion::Angle(Quaternion::identity(), Quaternion::Euler(0, 30, 0)), 30.0f, 1e-3f);
  // Shortest way round: from 350 to 10 is +20 across zero, not -340.
  EXPECT_FLOAT_EQ(Mathf::DeltaAngle(350, 10), 20);
  EXPECT_FLOAT_EQ(Mathf::MoveTowards(0, 10, 3), 3);
}

TEST(MathTest, TransformPointsThroughParents) {
  testing_support::TempDir dir;
  Engine e;
  auto& parent = GameObject::Create("p");
  parent.transform().SetPosition({10, 0, 0});
  parent.transform().SetRotation(Quaternion::Euler(0, 90, 0));
  parent.transform().SetLocalScale({2, 2, 2});
  auto& child = GameObject::Create("c");
  child.transform().SetParent(&parent.transform(), false);
  child.transform().SetLocalPosition({0, 0, 1});
  // The local (0, 0, 1) is scaled to (0, 0, 2), turned to (2, 0, 0) and moved by 10 along x,
  // giving 12.
  ExpectNear(child.transform().position(), {12, 0, 0});
  ExpectNear(parent.transform().InverseTransformPoint({12, 0, 0}), {0, 0, 1});
  // Re-parenting keeps the world pose by default.
  child.transform().SetParent(nullptr);
  ExpectNear(child.transform().position(), {12, 0, 0});
  ExpectNear(child.transform().forward(), Vector3::right());
}

TEST(RandomTest, IntegerRangesExcludeTheMaximumFloatRangesIncludeIt) {
  Random::InitState(5);
  std::set<int> seen;
  for (int i = 0; i < 2000; ++i) seen.insert(Random::Range(0, 3));
  EXPECT_EQ(seen, (std::set<int>{0, 1, 2}));
  // An empty range gives its minimum, and a reversed one gives its first argument too.
  EXPECT_EQ(Random::Range(4, 4), 4);
  EXPECT_EQ(Random::Range(5, 2), 5);
  EXPECT_EQ(Random::Range(2.5f, 2.5f), 2.5f);
  for (int i = 0; i < 1000; ++i) {
    float f = Random::Range(-1.0f, 1.0f);
    EXPECT_GE(f, -1.0f);
    EXPECT_LE(f, 1.0f);
  }
  Random::InitState(9);
  int a = Random::Range(0, 1000000);
  Random::InitState(9);
  EXPECT_EQ(Random::Range(0, 1000000), a);
}

TEST(RandomTest, PerlinNoiseStaysInUnitRangeAndIsSmooth) {
  // Started at the opposite ends, so samples inside the unit range move both and one outside it
  // still shows.
  float lo = 1, hi = 0;
  for (int i = 0; i < 200; ++i)
    for (int j = 0; j < 50; ++j) {
      // At whole coordinates classic Perlin noise has one fixed value, so the steps are fractions
      // that land mostly between them.
      float v = Mathf::PerlinNoise(i * 0.173f, j * 0.311f);
      lo = std::min(lo, v);
      hi = std::max(hi, v);
    }
  EXPECT_GE(lo, 0.0f);
  EXPECT_LE(hi, 1.0f);
  EXPECT_GT(hi - lo, 0.4f);  // it varies
  EXPECT_NEAR(Mathf::PerlinNoise(3.1f, 7.2f), Mathf::PerlinNoise(3.1001f, 7.2f), 1e-3f);
}

TEST(ApplicationTest, OnlyWebAddressesAreOpenedAndQuitEndsTheRun) {
  Engine e;
  std::vector<std::string> opened;
  Application::SetUrlOpener([&](const std::string& url) {
    opened.push_back(url);
    return true;
  });
  LogCapture log;
  EXPECT_TRUE(Application::OpenURL("https://example.org/game?id=1"));
  EXPECT_FALSE(Application::OpenURL("file:///etc/passwd"));
  // A web scheme is not enough; the characters after it get this one refused before the opener is
  // called.
  EXPECT_FALSE(Application::OpenURL("https://x.org/$(reboot) now"));
  EXPECT_EQ(opened, (std::vector<std::string>{"https://example.org/game?id=1"}));
  EXPECT_EQ(log.Count(LogLevel::Error), 2);
  // The opener refers to the local list, so it is taken out before that list goes away.
  Application::SetUrlOpener(nullptr);

  Application::Quit();
  // No frame has run before Quit, so a count of 0 shows that none of the ten is run.
  e.RunFrames(10);
  EXPECT_EQ(e.time().frameCount, 0);
}

}  // namespace
