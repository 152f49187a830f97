/*
 * Checks texture scrolling first as a plain function of time, then through the manager that
 * applies it to materials frame by frame, and finally the grid size of a token's baked lighting.
 * The manager keeps one description per material and puts the texture offset back to zero when a
 * material is removed or the manager is destroyed.
 */
#include <gtest/gtest.h>

#include "core/time_manager.h"
#include "support/world.h"
#include "track/tex_shift_manager.h"
#include "track/token.h"
#include "track/token_baked_lighting.h"

namespace {

using Orn::Level::TexShiftManager;

TEST(TexShiftOffsets, StepsScalesAndWrap) {
  struct Case {
    engine::Vector2 shift;
    float dt;
    bool smooth;
    engine::Vector2 scale;
    float t;
    engine::Vector2 expected;
  };
  // At t = 3.5 with dt = 1, smooth scrolling counts 3.5 steps (3.5 * 0.25 = 0.875) and stepped
  // scrolling 3 whole ones (0.75). In the third case y reaches 1.75 and wraps to 0.75. In the
  // last, 1.2 / 0.5 gives 2 whole steps, and -0.5 wraps to 0.5.
  const Case cases[] = {
      {{0.25f, 0}, 1, true, {1, 1}, 3.5f, {0.875f, 0}},
      {{0.25f, 0}, 1, false, {1, 1}, 3.5f, {0.75f, 0}},
      {{0.25f, 0.5f}, 1, true, {0, 1}, 3.5f, {0, 0.75f}},   // x scale 0: x stays put
      {{-0.25f, 0}, 0.5f, false, {1, 1}, 1.2f, {0.5f, 0}},  // negative raw wraps into [0, 1)
  };
  for (const Case& c : cases) {
    TexShiftManager::TexShiftDesc d;
    d.material = engine::MakeMaterial("m", engine::Color::white());
    d.material->textureScale = c.scale;
    d.shift = c.shift;
    d.dt = c.dt;
    d.smooth = c.smooth;
    engine::Vector2 got = TexShiftManager::OffsetAt(d, c.t);
    EXPECT_NEAR(got.x, c.expected.x, 1e-5f);
    EXPECT_NEAR(got.y, c.expected.y, 1e-5f);
  }
}

class TexShiftTest : public testing_support::WorldTest {};

TEST_F(TexShiftTest, ManagerScrollsOnTheMasterClockAndResetsMaterials) {
  engine::GameObject::Create("Time").AddComponent<Orn::Core::TimeManager>();
  auto water = engine::MakeMaterial("water", engine::Color::blue());
  auto sign = engine::MakeMaterial("sign", engine::Color::red());
  auto& mgr = engine::GameObject::Create("Shift").AddComponent<TexShiftManager>();
  mgr.AddMaterial(water, 1, {0.1f, 0}, true);
  mgr.AddMaterial(sign, 1, {0.5f, 0}, true);
  mgr.AddMaterial(water, 2, {0, 0.1f}, false);  // updates the one description
  ASSERT_EQ(mgr.texShiftDescs.size(), 2u);
  EXPECT_EQ(mgr.texShiftDescs[0].dt, 2);
  EXPECT_FALSE(mgr.texShiftDescs[0].smooth);

  Frames(30);
  EXPECT_GT(sign->textureOffset.x, 0);
  mgr.RemoveMaterial(sign);
  EXPECT_EQ(sign->textureOffset.x, 0);
  EXPECT_EQ(mgr.texShiftDescs.size(), 1u);
  mgr.RemoveMaterial(sign);  // not listed: nothing
  // A removed material can be added again and gets a new description.
  mgr.AddMaterial(sign, 1, {0.5f, 0}, true);
  EXPECT_EQ(mgr.texShiftDescs.size(), 2u);
  Frames(150);  // past 2 s of game time: one whole step of the water
  // The water moves in whole steps of 0.1 every 2 s, so this value holds until 4 s and the exact
  // frame time does not matter.
  EXPECT_NEAR(water->textureOffset.y, 0.1f, 1e-5f);
  engine::Destroy(&mgr.gameObject());
  Frames(1);
  EXPECT_EQ(water->textureOffset.y, 0);
  EXPECT_EQ(sign->textureOffset.x, 0);
}

TEST_F(TexShiftTest, BakedLightingGridIsRoughlySquare) {
  // Behaviours wake when the build ends, so the lighting component finds the token's length and
  // width already set.
  engine().BeginBuild();
  auto& go = engine::GameObject::Create("token");
  auto& token = go.AddComponent<Orn::Level::Token>();
  token.lengthOrRadius = 40;
  token.width = 8;
  auto& lighting = go.AddComponent<Orn::Level::TokenBakedLighting>();
  engine().EndBuild();
  EXPECT_EQ(lighting.GridTrasversalSize(), 2);
  token.width = 10;  // 2.5 rounds to even
  lighting.TakeSamples();
  EXPECT_EQ(lighting.GridTrasversalSize(), 2);
  ASSERT_TRUE(lighting.samples);
  // Ten samples along the length of 40, two across and three bytes for each; the odd width of 2.5
  // cells has not added a column.
  EXPECT_EQ(lighting.samples->data, std::vector<uint8_t>(10 * 2 * 3, 0));
}

}  // namespace
