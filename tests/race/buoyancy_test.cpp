// Floating bodies as physics: a box dropped in the water comes to rest at the depth its lift
// gives, the forces of the edge cases, a point with no thickness, a scene with no ocean, and
// the coast circuit's floating things settling on its waves.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "platform/physics.h"
#include "race/buoyancy.h"
#include "race/coast_water.h"
#include "race/track_fixture.h"
#include "race/waving_ocean.h"
#include "support/world.h"

namespace {

using namespace engine;

class BuoyancyTest : public testing_support::WorldTest {
 protected:
  OceanBase& Ocean(float level = 0) {
    GameObject& go = GameObject::Create("Ocean");
    if (level == 0) return go.AddComponent<OceanBase>();
    auto& waves = go.AddComponent<WavingOcean>();
    waves.baseHeight = level;
    waves.amplitude = 0;
    return waves;
  }
  // A box of `size` with its sample points at mid height, built as a scene builds it.
  GameObject& Box(Vector3 at, Vector3 size, float mass) {
    engine().BeginBuild();
    GameObject& root = GameObject::Create("Sea");
    GameObject& body = coast_water::AddFloatingBody(root, "Box", at, size, mass);
    engine().EndBuild();
    return body;
  }
  float VerticalSpeed(GameObject& go) { return go.GetComponent<Rigidbody>()->velocity().y; }
};

TEST_F(BuoyancyTest, ABoxDroppedInTheWaterRestsAQuarterDeepWhateverItsMass) {
  // The lift at rest is 4 x m g x the submerged share: a quarter of the box sits under water.
  for (float mass : {20.0f, 500.0f}) {
    SCOPED_TRACE(mass);
    Restart();
    Ocean(-0.5f);
    GameObject& box = Box({0, 3, 0}, {2, 1, 2}, mass);
    Seconds(20);
    // A heavy body still rocks a little: its height over the last second, on average.
    float sum = 0;
    for (int i = 0; i < 60; ++i) {
      Frames(1);
      sum += box.transform().position().y;
    }
    float bottom = sum / 60 - 0.5f;
    EXPECT_NEAR(bottom, -0.5f - 0.25f, 0.03f);
    EXPECT_NEAR(VerticalSpeed(box), 0, 0.1f);
    EXPECT_TRUE(box.GetComponent<Buoyancy>()->isInWater);
  }
}

TEST_F(BuoyancyTest, StartUpMeasuresTheThicknessUnderEachPoint) {
  Ocean();
  GameObject& box = Box({0, 20, 0}, {2, 1.5f, 2}, 10);
  Frames(1);
  auto* b = box.GetComponent<Buoyancy>();
  ASSERT_EQ(b->precomputedHeights.size(), 4u);
  for (size_t i = 0; i < 4; ++i) {
    EXPECT_NEAR(b->precomputedHeights[i], 1.5f, 1e-3f);
    EXPECT_NEAR(b->bottomPoints[i].y, -0.75f, 1e-3f);
  }
}

TEST_F(BuoyancyTest, TheLiftOfEachCase) {
  struct Case {
    const char* what;
    float bodyY;  // the box is 1 m thick, at rest, gravity off
    bool inWater;
    float upwardPerStep;  // velocity the forces add in one step, m/s
  };
  // Per point: m / n x 9.8 x f x 4; four points, so the body gains 9.8 x 4 x f x dt.
  const float dt = 0.02f;
  const Case cases[] = {
      {"wholly above the water", 2, false, 0},
      {"bottom a quarter under", 0.25f, true, 9.8f * 4 * 0.25f * dt},
      {"deeper than it is thick: f = 1", -3, true, 9.8f * 4 * 1 * dt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Restart();
    Ocean();
    GameObject& box = Box({0, c.bodyY, 0}, {1, 1, 1}, 8);
    box.GetComponent<Rigidbody>()->useGravity = false;
    box.GetComponent<Rigidbody>()->drag = 0;
    // Two frames of 1/60 s hold exactly one physics step of 0.02 s.
    Frames(2);
    float before = VerticalSpeed(box);
    auto& b = *box.GetComponent<Buoyancy>();
    EXPECT_EQ(b.isInWater, c.inWater);
    if (!c.inWater) {
      Frames(10);
      EXPECT_EQ(VerticalSpeed(box), 0);
      continue;
    }
    EXPECT_NEAR(before, c.upwardPerStep, c.upwardPerStep * 0.05f + 1e-4f);
  }
}

TEST_F(BuoyancyTest, APointWithNoThicknessGivesNoForce) {
  Ocean();
  // So tall that both start-up rays begin inside it and meet nothing, while the test from
  // under the water still finds its underside.
  GameObject& tower = Box({0, -1, 0}, {2, 30, 2}, 8);
  auto& b = *tower.GetComponent<Buoyancy>();
  b.samplePoints = {{0, 0, 0}};
  tower.GetComponent<Rigidbody>()->useGravity = false;
  Frames(5);
  ASSERT_EQ(b.precomputedHeights.size(), 1u);
  EXPECT_EQ(b.precomputedHeights[0], 0);
  EXPECT_FALSE(b.isInWater);
  Vector3 v = tower.GetComponent<Rigidbody>()->velocity();
  EXPECT_TRUE(v.isFinite());
  EXPECT_EQ(v.y, 0);
}

TEST_F(BuoyancyTest, WithNoOceanTheBodyIsLeftAloneAndThatIsSaidOnce) {
  GameObject& box = Box({0, 0, 0}, {1, 1, 1}, 8);
  Seconds(1);
  EXPECT_LT(box.transform().position().y, -4);  // falling freely
  int said = 0;
  for (const LogLine& l : log_.lines())
    said += l.text.find("no object named \"Ocean\"") != std::string::npos;
  EXPECT_EQ(said, 1);
}

class CoastWaterTest : public race_test::TrackSceneTest {};

TEST_F(CoastWaterTest, TheCoastsFloatingThingsSettleOnItsWaves) {
  Orn::Level::TrackLayout layout = race_test::LayOrDie(race_test::SquareLoop(
      R"({"type": "curve", "radius": 30, "angle": 90, "turn": "right"})", R"("sea": true,)"));
  BuildTrack(layout);
  auto* ocean = FindObjectOfType<WavingOcean>();
  ASSERT_TRUE(ocean);
  EXPECT_EQ(ocean->gameObject().name, "Ocean");
  std::vector<Buoyancy*> floating = FindObjectsOfType<Buoyancy>();
  ASSERT_GE(floating.size(), 10u);
  Seconds(20);
  for (Buoyancy* b : floating) {
    SCOPED_TRACE(b->gameObject().name);
    Vector3 p = b->transform().position();
    float water = ocean->GetWaterHeightAtLocation(p.x, p.z);
    EXPECT_TRUE(b->isInWater);
    EXPECT_NEAR(p.y, water, 1.5f);
    EXPECT_LT(std::fabs(b->GetComponent<Rigidbody>()->velocity().y), 0.8f);  // bobbing, not sinking
  }
}

}  // namespace
