/*
 * Checks how a token converts between world points and its own coordinates, how large its bounds
 * are, and which tokens the manager finds at a point. The longitudinal coordinate runs from 0 at
 * the start of the piece to 1 at its end, the transversal one from -1 to 1 across the road. The
 * fixture sets up a level with a root of fixed world bounds and hangs the tokens under it. Tests
 * of a single token query it directly; lookups first create the manager and then initialize the
 * root.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "support/world.h"
#include "track/level_object.h"
#include "track/level_root.h"
#include "track/token.h"
#include "track/tokens_manager.h"

namespace {

using Orn::Level::LevelObject;
using Orn::Level::LevelRoot;
using Orn::Level::Token;
using Orn::Level::TokensManager;
using Orn::Level::TokenType;
using Orn::Level::TrackBranch;
using Orn::Math::OrnVector3;

void ExpectNear(OrnVector3 a, OrnVector3 b, float tol = 1e-4f) {
  EXPECT_NEAR(a.x, b.x, tol);
  EXPECT_NEAR(a.y, b.y, tol);
  EXPECT_NEAR(a.z, b.z, tol);
}

class TokensTest : public testing_support::WorldTest {
 protected:
  TokensTest() {
    level = &engine::GameObject::Create("Level");
    root = &level->AddComponent<LevelRoot>();
    root->worldBoundsMin = {-500, -10, -500};
    root->worldBoundsMax = {500, 10, 500};
  }
  // lengthOrRadius is the length of a Rect but the centre line radius of a Curve. width is the
  // full road width, so transversal 1 lies width / 2 from the centre line. arc is in degrees; dir
  // +1 turns left, -1 right.
  Token& MakeToken(TokenType type, float lengthOrRadius, float width, engine::Vector3 pos = {},
                   float yawDeg = 0, float arc = 0, float dir = 0) {
    engine::GameObject& go = engine::GameObject::Create("t" + std::to_string(count++));
    go.transform().SetParent(&level->transform());
    go.transform().SetPosition(pos);
    go.transform().SetRotation(engine::Quaternion::Euler(0, yawDeg, 0));
    auto& obj = go.AddComponent<LevelObject>();
    obj.category = "tokens";
    obj.layersMask = 1;
    Token& t = go.AddComponent<Token>();
    t.type = type;
    t.lengthOrRadius = lengthOrRadius;
    t.width = width;
    t.arcAngle = arc;
    t.curveDir = dir;
    return t;
  }
  // Both lists are filled because the manager's search also walks backwards: from c it reaches b
  // through prevLinks alone.
  static void Link(Token& a, Token& b) {
    a.nextLinks.emplace_back(&b);
    b.prevLinks.emplace_back(&a);
  }
  // Each call creates another manager, so a test calls it once and keeps the reference.
  TokensManager& Manager() {
    return engine::GameObject::Create("Tokens").AddComponent<TokensManager>();
  }

  engine::GameObject* level;
  LevelRoot* root;
  int count = 0;
};

TEST_F(TokensTest, RectMapsBothWays) {
  Token& t = MakeToken(TokenType::Rect, 10, 4);
  float l, tr;
  // The piece starts at its origin and runs along +z: z 5 of length 10 is 0.5, and x 1 of half
  // width 2 is 0.5.
  t.WorldToToken({1, 0, 5}, l, tr);
  EXPECT_FLOAT_EQ(l, 0.5f);
  EXPECT_FLOAT_EQ(tr, 0.5f);
  OrnVector3 pos, tan;
  t.TokenToWorld(0.5f, 0.5f, pos, tan);
  ExpectNear(pos, {1, 0, 5});
  ExpectNear(tan, {0, 0, 1});
  auto b = t.ComputeBounds();
  ExpectNear(b.min, {-2, 0, 0});
  ExpectNear(b.max, {2, 0, 10});
}

TEST_F(TokensTest, CurveMapsBothWaysAndTurnsTheStatedWay) {
  Token& left = MakeToken(TokenType::Curve, 10, 4, {}, 0, 90, +1);
  OrnVector3 pos, tan;
  left.TokenToWorld(1, 0, pos, tan);
  // A quarter circle of radius 10 about (-10, 0, 0) ends level with its centre, heading along -x.
  // Its length is 10 * pi / 2 = 15.708.
  ExpectNear(pos, {-10, 0, 10});
  ExpectNear(tan, {-1, 0, 0});
  EXPECT_FLOAT_EQ(left.Length(), 15.707964f);
  left.TokenToWorld(0, 0, pos, tan);
  ExpectNear(pos, {0, 0, 0});

  Token& right = MakeToken(TokenType::Curve, 25, 6, {30, 0, -40}, 60, 120, -1);
  right.TokenToWorld(0.5f, 0, pos, tan);
  // MultiplyVector applies the rotation without the position, which gives the heading at the start
  // of the curve. Forward crossed with right has y = +1, so a positive y means a right turn.
  OrnVector3 start = right.MatWorld().MultiplyVector(OrnVector3::Forward());
  EXPECT_GT(OrnVector3::Cross(start, tan).y, 0);  // heading turned towards the right

  // Slightly behind the start: negative longitudinal.
  float l, t;
  left.WorldToToken({10 - 10 * std::cos(0.01f), 0, -10 * std::sin(0.01f)}, l, t);
  EXPECT_LT(l, 0);
  // 0.01 radians is 0.573 degrees, and 0.573 / 90 gives about -0.0064.
  EXPECT_NEAR(l, -0.01f * 57.29578f / 90, 1e-4f);

  // A full circumference at radius 10 must come back as 360 degrees: the length is turned into an
  // angle at the curve's radius.
  left.SetLength(2 * 3.14159265f * 10);
  EXPECT_NEAR(left.arcAngle, 360, 1e-3f);
}

// Curves placed and turned in the world, up to a full circle either way: every point maps
// back to its coordinates, and the manager finds it on its token. Past half a turn the
// longitudinal coordinate must keep growing, not fold back below 0.
TEST_F(TokensTest, CurvePointsMapBackAlongTheWholeArc) {
  struct Case {
    float arc, dir, radius, width;
    engine::Vector3 pos;
    float yaw;
  };
  const Case cases[] = {
      {120, -1, 25, 6, {30, 0, -40}, 60},   {120, +1, 25, 6, {-30, 0, 40}, 10},
      {270, +1, 20, 8, {5, 0, 5}, 0},       {270, -1, 20, 8, {-50, 0, 20}, 200},
      {360, +1, 15, 6, {100, 0, -100}, 37}, {360, -1, 15, 6, {0, 0, 0}, 290},
  };
  for (const Case& c : cases) {
    // The tokens stay in the world after their round, since the manager's loop below looks up all
    // of them.
    Token& token = MakeToken(TokenType::Curve, c.radius, c.width, c.pos, c.yaw, c.arc, c.dir);
    // On a 270 degree arc 0.75 is 202.5 degrees. Read as a signed angle that would be -157.5, or
    // -0.58 along.
    for (float l : {0.0f, 0.3f, 0.55f, 0.75f, 0.9f, 0.995f, 1.0f})
      for (float t : {-1.0f, 0.0f, 0.7f}) {
        SCOPED_TRACE(testing::Message()
                     << "arc " << c.arc << " dir " << c.dir << " l " << l << " t " << t);
        OrnVector3 pos, tan;
        token.TokenToWorld(l, t, pos, tan);
        float l2, t2;
        token.WorldToToken(pos, l2, t2);
        // A full circle ends where it starts: that point may read as either end.
        bool seam = c.arc == 360 && (l == 0.0f || l == 1.0f);
        // At the seam the reading is compared with whichever end is nearer, so 0.999 passes as 1
        // but 0.9 still fails.
        float expected = seam ? (l2 < 0.5f ? 0.0f : 1.0f) : l;
        EXPECT_NEAR(l2, expected, 1e-3f);
        EXPECT_NEAR(t2, t, 1e-3f);
      }
    // Just off either end of an open arc: before the start, or past the end.
    if (c.arc < 360)
      for (float l : {-0.02f, 1.02f}) {
        OrnVector3 pos, tan;
        // TokenToWorld must extend past the ends without clamping: -0.02 of a 120 degree arc is
        // 2.4 degrees before the start.
        token.TokenToWorld(l, 0, pos, tan);
        float l2, t2;
        token.WorldToToken(pos, l2, t2);
        EXPECT_NEAR(l2, l, 1e-3f) << "arc " << c.arc << " dir " << c.dir;
      }
  }
  auto& mgr = Manager();
  root->Initialize();
  // The ends are left out here, as the seam of a full circle may read as 0 or 1. No token is
  // linked, so each is passed as its own start token.
  for (const auto& ref : mgr.Tokens())
    for (float l : {0.1f, 0.55f, 0.75f, 0.9f}) {
      Token* token = ref.get();
      SCOPED_TRACE(testing::Message()
                   << "arc " << token->arcAngle << " dir " << token->curveDir << " l " << l);
      OrnVector3 pos, tan;
      token->TokenToWorld(l, 0.5f, pos, tan);
      TokensManager::TokenHit hit;
      ASSERT_TRUE(mgr.GetToken(pos, token, hit));
      EXPECT_EQ(hit.token, token);
      EXPECT_NEAR(hit.longitudinal, l, 1e-3f);
      ExpectNear(hit.position, pos, 1e-3f);
    }
}

TEST_F(TokensTest, CurveBoundsHoldTheWholeRoad) {
  for (float yaw : {0.0f, 37.0f, 200.0f}) {
    // Only the yaw of 200 turns right; the other two turn left.
    Token& c = MakeToken(TokenType::Curve, 20, 8, {5, 0, 5}, yaw, 270, yaw > 100 ? -1.0f : 1.0f);
    auto b = c.ComputeBounds();
    float minX = 1e9f, maxX = -1e9f;
    // Steps of 270 / 200 = 1.35 degrees miss the extreme of the outer edge, at radius 24, by less
    // than 0.002, well inside the 0.05 allowed below.
    for (int i = 0; i <= 200; ++i)
      for (float t : {-1.0f, 1.0f}) {
        OrnVector3 pos, tan;
        c.TokenToWorld(i / 200.0f, t, pos, tan);
        EXPECT_GE(pos.x, b.min.x - 1e-3f);
        EXPECT_LE(pos.x, b.max.x + 1e-3f);
        EXPECT_GE(pos.z, b.min.z - 1e-3f);
        EXPECT_LE(pos.z, b.max.z + 1e-3f);
        minX = std::min(minX, pos.x);
        maxX = std::max(maxX, pos.x);
      }
    EXPECT_NEAR(b.min.x, minX, 0.05f);  // tight, not just large
    EXPECT_NEAR(b.max.x, maxX, 0.05f);
    EXPECT_EQ(b.min.y, 0);
    EXPECT_EQ(b.max.y, 0);
  }
}

TEST_F(TokensTest, BreadthFirstSearchOrderAndFirstHit) {
  // Three pieces end to end along z: a covers 0 to 10, b 10 to 20 and c 20 to 30.
  Token& a = MakeToken(TokenType::Rect, 10, 4, {0, 0, 0});
  Token& b = MakeToken(TokenType::Rect, 10, 4, {0, 0, 10});
  Token& c = MakeToken(TokenType::Rect, 10, 4, {0, 0, 20});
  Link(a, b);
  Link(b, c);
  auto& mgr = Manager();
  root->Initialize();
  EXPECT_EQ(mgr.Tokens().size(), 3u);

  // The seam between a and b: a hit on both; the start token decides which comes first.
  auto hits = mgr.GetTokens({0, 0, 10}, &a);
  ASSERT_EQ(hits.size(), 2u);
  EXPECT_EQ(hits[0].token, &a);
  // The end of a piece still belongs to it: 10 / 10 = 1 counts as a hit.
  EXPECT_FLOAT_EQ(hits[0].longitudinal, 1);
  EXPECT_EQ(hits[1].token, &b);
  TokensManager::TokenHit hit;
  ASSERT_TRUE(mgr.GetToken({0, 0, 10}, &c, hit));
  EXPECT_EQ(hit.token, &b);  // reached from c before a
  // hit still holds b from the lookup before; a failed lookup has to clear it as well as return
  // false.
  EXPECT_FALSE(mgr.GetToken({50, 0, 10}, &a, hit));
  EXPECT_EQ(hit.token, nullptr);

  // No start token: found through the level index, even at a height no bounds cover.
  ASSERT_TRUE(mgr.GetToken({1, 0, 25}, hit));
  EXPECT_EQ(hit.token, &c);
  ASSERT_TRUE(mgr.GetToken({1, 3, 25}, hit));
  EXPECT_EQ(hit.token, &c);
  // The hit position lies on the token, so the query's height of 3 drops to 0.
  ExpectNear(hit.position, {1, 0, 25});
}

TEST_F(TokensTest, BranchesAndMasksFilterHits) {
  Token& a = MakeToken(TokenType::Rect, 10, 4, {0, 0, 0});
  Token& b = MakeToken(TokenType::Rect, 10, 4, {0, 0, 0});  // overlapping piece
  Link(a, b);
  auto branch = std::make_shared<TrackBranch>();
  branch->mask = 2;
  // The link is made from both sides: the branch lists b, and LinkToTrack tells b its branch.
  branch->tokens = {&b};
  b.LinkToTrack(branch, 0);
  EXPECT_TRUE(b.IsTrackToken());
  auto& mgr = Manager();
  root->Initialize();

  // -1 has every bit set, so it matches the branch's mask and both tokens are hit.
  EXPECT_EQ(mgr.GetTokens({0, 0, 5}, &a, nullptr, false, -1).size(), 2u);
  // 1 & 2 is 0, which drops b. a is on no branch, so the mask does not drop it.
  auto unmatched = mgr.GetTokens({0, 0, 5}, &a, nullptr, false, 1);
  ASSERT_EQ(unmatched.size(), 1u);
  EXPECT_EQ(unmatched[0].token, &a);
  // Asking for a branch leaves out a, although it covers the same point and is linked to b.
  auto onBranch = mgr.GetTokens({0, 0, 5}, nullptr, branch.get(), false, -1);
  ASSERT_EQ(onBranch.size(), 1u);
  EXPECT_EQ(onBranch[0].token, &b);
}

TEST_F(TokensTest, NoTokensNoHits) {
  auto& mgr = Manager();
  root->Initialize();
  EXPECT_TRUE(mgr.GetTokens({0, 0, 0}).empty());
}

}  // namespace
