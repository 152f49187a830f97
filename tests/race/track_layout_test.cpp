// Laying out a track: pieces placed end to end turn the way they say, points map to the road
// and back, the racing line cuts the bends, and the meshes that follow the road face up and
// stay on it.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/random.h"
#include "race/scenery_placement.h"
#include "track/road_mesh.h"
#include "track_fixture.h"

namespace race_test {
namespace {

using engine::Vector3;
using Orn::Level::RoadOffset;
using Orn::Level::TrackLayout;

constexpr float kPi = engine::Mathf::PI;

const std::string kLeft = R"({"type": "curve", "radius": 30, "angle": 90, "turn": "left"})";

// The square loop turning left everywhere: the mirror image of the right-hand one in x.
std::string LeftSquare() {
  std::string text = SquareLoop(kLeft);
  for (size_t at; (at = text.find("\"right\"")) != std::string::npos;)
    text.replace(at, 7, "\"left\"");
  return text;
}

struct Expected {
  float distance;
  Vector3 position;  // on the right-hand square; x is mirrored on the left-hand one
  float heading;     // likewise negated
};

// Along the right-hand square: up x = 0, round (30, 100), along z = 130, and so on.
const Expected kAlong[] = {
    {0, {0, 0, 0}, 0},
    {50, {0, 0, 50}, 0},
    {100 + 7.5f * kPi, {30 - 30 * std::cos(kPi / 4), 0, 100 + 30 * std::sin(kPi / 4)}, 45},
    {100 + 15 * kPi, {30, 0, 130}, 90},
    {150 + 15 * kPi, {80, 0, 130}, 90},
    {200 + 30 * kPi, {160, 0, 100}, 180},
    {300 + 45 * kPi, {130, 0, -30}, 270},
    {400 + 52.5f * kPi, {30 * (1 - std::cos(kPi / 4)), 0, -30 * std::sin(kPi / 4)}, 315},
};

void ExpectAlong(const TrackLayout& layout, float mirror) {
  for (const Expected& e : kAlong) {
    auto pose = layout.At(e.distance);
    Vector3 want{e.position.x * mirror, 0, e.position.z};
    EXPECT_LT(Vector3::Distance(pose.position, want), 1e-3f)
        << e.distance << " m: " << pose.position.x << "," << pose.position.z;
    EXPECT_NEAR(engine::Mathf::DeltaAngle(pose.heading, e.heading * mirror), 0, 1e-3f)
        << e.distance << " m";
  }
}

TEST(TrackLayoutTest, PiecesTurnTheWayTheySay) {
  TrackLayout right = LayOrDie(SquareLoop());
  ExpectAlong(right, 1);
  TrackLayout left = LayOrDie(LeftSquare());
  ExpectAlong(left, -1);
  // A lap on: the same place.
  EXPECT_LT(Vector3::Distance(right.At(50 + right.length()).position, {0, 0, 50}), 1e-3f);
  EXPECT_LT(Vector3::Distance(right.At(50 - right.length()).position, {0, 0, 50}), 1e-3f);
  // Right of the road on the first straight is +x, whichever way the loop turns.
  EXPECT_LT(Vector3::Distance(left.PointAt(50, 3), {3, 0, 50}), 1e-3f);
}

TEST(TrackLayoutTest, RoadPointsMapBackToWhereTheyWere) {
  for (const std::string& text : {SquareLoop(), LeftSquare()}) {
    TrackLayout layout = LayOrDie(text);
    for (const auto& p : layout.pieces())
      for (float u : {0.1f, 0.5f, 0.9f})
        for (float lateral : {-4.9f, -2.0f, 0.0f, 3.0f, 4.9f}) {
          float d = p.startDistance + u * p.length;
          auto spot = layout.Locate(layout.PointAt(d, lateral));
          ASSERT_TRUE(spot) << d << " m, " << lateral;
          EXPECT_EQ(spot->piece, &p - layout.pieces().data());
          EXPECT_NEAR(spot->distance, d, 1e-2f);
          EXPECT_NEAR(spot->lateral, lateral, 1e-3f);
        }
    // Off the edge, and in the middle of the infield.
    EXPECT_FALSE(layout.Locate(layout.PointAt(50, 5.2f)));
    EXPECT_TRUE(layout.Locate(layout.PointAt(50, 5.2f), 0.5f));
    Vector3 infield = layout.At(50).position + layout.At(50).right() * 80;
    EXPECT_FALSE(layout.Locate(infield));
  }
  // The right-hand square's infield centre is 80 m from each straight.
  TrackLayout right = LayOrDie(SquareLoop());
  EXPECT_NEAR(right.DistanceFromCentre({80, 0, 50}), 80, 1e-3f);
  // Beyond a bend's end the nearest centre point is on the straight after it.
  EXPECT_NEAR(right.DistanceFromCentre({40, 5, 140}), 10, 1e-3f);
}

TEST(TrackLayoutTest, RacingLineCutsTheBendsAndFollowsItsHints) {
  for (float turn : {1.0f, -1.0f}) {
    TrackLayout layout = LayOrDie(turn > 0 ? SquareLoop() : LeftSquare());
    const auto& line = layout.racingLine();
    const auto& at = layout.racingLineDistances();
    ASSERT_EQ(line.size(), at.size());
    const float limit = 5 - layout.description().lineMargin;
    for (size_t i = 0; i < line.size(); ++i) {
      auto spot = layout.Locate(line[i]);
      ASSERT_TRUE(spot);
      EXPECT_LE(std::fabs(spot->lateral), limit + 1e-3f);
      EXPECT_NEAR(spot->distance, at[i], 0.05f);
    }
    // At the middle of each bend the line keeps to its inside, the turn's side.
    for (const auto& p : layout.pieces()) {
      if (p.piece.kind != Orn::Level::PieceKind::Curve) continue;
      float apex = p.startDistance + p.length / 2;
      size_t k = 0;
      while (k + 1 < at.size() && at[k + 1] <= apex) ++k;
      auto spot = layout.Locate(line[k]);
      EXPECT_GT(spot->lateral * turn, limit * 0.8f) << "bend at " << apex << " m";
    }
  }
  TrackLayout hinted =
      LayOrDie(SquareLoop(R"({"type": "curve", "radius": 30, "angle": 90, "turn": "right"})",
                          R"( "racingLine": {"hints": [[48, -4.5]]},)"));
  auto spot = hinted.Locate(hinted.racingLine()[8]);
  EXPECT_NEAR(spot->lateral, -4.5f, 1e-3f);
}

TEST(TrackLayoutTest, GridSlotsStepBackInTwoColumns) {
  TrackLayout layout = LayOrDie(SquareLoop());
  for (int slot = 0; slot < TrackLayout::kGridSlots; ++slot) {
    float lateral = 0;
    auto pose = layout.GridSlot(slot, &lateral);
    float expect = layout.Wrap(60 - (TrackLayout::kGridFront + TrackLayout::kGridStep * slot));
    auto spot = layout.Locate(pose.position);
    ASSERT_TRUE(spot);
    EXPECT_NEAR(spot->distance, expect, 1e-2f) << "slot " << slot + 1;
    EXPECT_FLOAT_EQ(lateral, slot % 2 == 0 ? -2.5f : 2.5f);
  }
}

TEST(RoadMeshTest, StripsFaceUpAndStayOnTheRoad) {
  TrackLayout layout = LayOrDie(SquareLoop());
  engine::TriangleMesh mesh;
  // Across the joint of the first straight and the first bend.
  Orn::Level::AppendStrip(mesh, layout, 80, 130, {-1, 0}, {1, 0}, 0.02f);
  ASSERT_TRUE(mesh.IsValid());
  ASSERT_GT(mesh.triangleCount(), 10);
  for (int t = 0; t < mesh.triangleCount(); ++t) {
    Vector3 a = mesh.vertices[mesh.indices[3 * t]], b = mesh.vertices[mesh.indices[3 * t + 1]],
            c = mesh.vertices[mesh.indices[3 * t + 2]];
    EXPECT_GT(Vector3::Cross(b - a, c - a).y, 0) << "triangle " << t << " faces down";
  }
  for (size_t i = 0; i < mesh.vertices.size(); ++i) {
    EXPECT_FLOAT_EQ(mesh.vertices[i].y, 0.02f);
    EXPECT_EQ(mesh.normals[i], Vector3::up());
    auto spot = layout.Locate(mesh.vertices[i], 1e-3f);
    ASSERT_TRUE(spot) << "vertex " << i << " is off the road";
    EXPECT_NEAR(std::fabs(spot->lateral), 5, 1e-3f);
  }
  // The bend is round: no two stations on it more than a few degrees apart.
  auto stations = Orn::Level::RoadStations(layout, 80, 130);
  EXPECT_NE(std::find(stations.begin(), stations.end(), 100.0f), stations.end());
  for (size_t i = 1; i < stations.size(); ++i)
    if (stations[i - 1] >= 100) {
      EXPECT_LT(stations[i] - stations[i - 1], 30 * 5 * kPi / 180);
    }
}

TEST(RoadMeshTest, WallsFaceTheRoadAndStandAtTheirOffset) {
  TrackLayout layout = LayOrDie(SquareLoop());
  for (float side : {-1.0f, 1.0f}) {
    engine::TriangleMesh mesh;
    Orn::Level::AppendWall(mesh, layout, 110, 120, {side, side * 3}, 0.6f, 1.0f);
    ASSERT_TRUE(mesh.IsValid());
    for (int t = 0; t < mesh.triangleCount(); ++t) {
      uint32_t i = mesh.indices[3 * t];
      Vector3 a = mesh.vertices[i], b = mesh.vertices[mesh.indices[3 * t + 1]],
              c = mesh.vertices[mesh.indices[3 * t + 2]];
      EXPECT_GT(Vector3::Dot(Vector3::Cross(b - a, c - a), mesh.normals[i]), 0);
    }
    // The first face is the one towards the road: its normal points back at the centre line.
    Vector3 face = mesh.vertices[0];
    auto pose = layout.At(110);
    EXPECT_NEAR(Vector3::Dot(face - pose.position, pose.right()), side * 8, 1e-3f);
    EXPECT_LT(Vector3::Dot(mesh.normals[0], pose.right()) * side, -0.99f);
  }
}

// A track looks the same in every race, and building it draws nothing from the game's seeded
// random numbers, so that a race with a seed repeats whatever track it is on.
using BuildRandomTest = TrackSceneTest;
TEST_F(BuildRandomTest, BuildingATrackLeavesTheGamesRandomNumbersAlone) {
  auto layout = track_builder::LoadTrack(ShippedTrack(3));
  ASSERT_TRUE(layout);
  engine::Random::InitState(7);
  float untouched = engine::Random::value();
  engine::Random::InitState(7);
  auto first = track_scenery::PlaceScenery(*layout);
  BuildTrack(*layout);
  EXPECT_EQ(engine::Random::value(), untouched);
  engine::Random::InitState(12345);
  auto second = track_scenery::PlaceScenery(*layout);
  ASSERT_EQ(first.size(), second.size());
  for (size_t i = 0; i < first.size(); ++i) {
    EXPECT_EQ(first[i].kind, second[i].kind);
    EXPECT_EQ(first[i].at.position, second[i].at.position);
  }
}

}  // namespace
}  // namespace race_test
