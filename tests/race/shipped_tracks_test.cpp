// The four circuits the game ships: each reads, closes, has a racing-circuit length, keeps its
// racing line on the road and builds into a scene whose tokens, checklines and containers
// agree with the layout.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <map>

#include "app/scenes/car_menu_scene.h"
#include "platform/physics.h"
#include "platform/render.h"
#include "race/scenery_placement.h"
#include "track/checklines_manager.h"
#include "track/level_object.h"
#include "track/token.h"
#include "track/tokens_manager.h"
#include "track_fixture.h"

namespace race_test {
namespace {

using engine::GameObject;
using engine::Vector3;
using Orn::Level::TrackEnvironment;
using Orn::Level::TrackLayout;

// One test parameter: the number picks the track to load, and the environment is both what the
// loaded layout must report and what names the test instance.
struct Shipped {
  int number;
  TrackEnvironment environment;
};
// The car menu's track numbers: 1 city, 2 desert, 3 snow, 4 coast.
const Shipped kShipped[] = {{1, TrackEnvironment::City},
                            {2, TrackEnvironment::Desert},
                            {3, TrackEnvironment::Snow},
                            {4, TrackEnvironment::Coast}};

class ShippedTrackTest : public TrackSceneTest, public ::testing::WithParamInterface<Shipped> {
 protected:
  // Reads the layout afresh for each test, so no test sees another's changes. An error logged
  // while reading fails the test even when a layout comes back.
  TrackLayout Load() {
    std::optional<TrackLayout> layout = track_builder::LoadTrack(ShippedTrack(GetParam().number));
    EXPECT_EQ(log_.Count(engine::LogLevel::Error), 0);
    if (!layout) {
      ADD_FAILURE() << "track " << GetParam().number << " refused";
      // There is no layout to return, and gtest's ASSERT macros cannot leave a function that
      // returns a value. Aborting ends the whole test program, the remaining tracks included.
      std::abort();
    }
    return std::move(*layout);
  }
};

TEST_P(ShippedTrackTest, ClosesWithARacingLengthAndItsEnvironment) {
  TrackLayout layout = Load();
  EXPECT_EQ(layout.description().environment, GetParam().environment);
  EXPECT_LE(layout.closureGap(), TrackLayout::kClosureTolerance);
  EXPECT_LE(layout.headingGap(), TrackLayout::kHeadingTolerance);
  EXPECT_GE(layout.length(), 1200);
  EXPECT_LE(layout.length(), 3000);
  // Where the loop ends, the road carries on into its start.
  auto end = layout.At(layout.length() - 0.01f), start = layout.At(0);
  // The end is sampled a centimetre short of the full length, to stay on the last piece; the extra
  // 0.1 m more than covers that centimetre.
  EXPECT_LT(Vector3::Distance(end.position, start.position), TrackLayout::kClosureTolerance + 0.1f);
  // The car menu gives every track on this circuit its length, to the tenth of a kilometre.
  char length[16];
  // The menu text must match to the character: 1849 m gives "1.8 KM", with the space and the
  // capitals.
  std::snprintf(length, sizeof length, "%.1f KM", layout.length() / 1000.0f);
  for (int i = 0; i < content::kCarMenuTracks; ++i)
    if (content::TrackNumberOf(i) == GetParam().number) {
      EXPECT_EQ(content::MenuTrackOf(i).trackLength, length) << content::MenuTrackOf(i).name;
    }
}

TEST_P(ShippedTrackTest, RacingLineIsSmoothAndInsideTheRoad) {
  TrackLayout layout = Load();
  const auto& line = layout.racingLine();
  ASSERT_GE(line.size(), 100u);
  const float margin = layout.description().lineMargin;
  for (size_t i = 0; i < line.size(); ++i) {
    // Gives the node's distance along the road and its offset from the middle, or nothing when it
    // is off the road. The check after it is fatal because the result is dereferenced next.
    auto spot = layout.Locate(line[i]);
    ASSERT_TRUE(spot) << "node " << i << " is off the road";
    float half = layout.At(spot->distance).halfWidth;
    // With a half width of 6 m and a margin of 1 m, a node may lie at most 5.05 m from the middle.
    EXPECT_LE(std::fabs(spot->lateral), half - margin + 0.05f) << "node " << i;
    // The modulo pairs the last node with the first, so the gap that closes the loop is held to
    // the same limits.
    float gap = Vector3::Distance(line[i], line[(i + 1) % line.size()]);
    EXPECT_GE(gap, 4.0f) << "node " << i;
    EXPECT_LE(gap, 10.0f) << "node " << i;
    // No kinks: the line turns less between two nodes than the tightest curve does.
    Vector3 a = line[(i + line.size() - 1) % line.size()], b = line[i],
            c = line[(i + 1) % line.size()];
    // The angle is between the segments into and out of the node. For the node before, the size is
    // added before 1 is taken off, since an unsigned index would wrap below zero: node 0 of 300
    // looks back to 299.
    EXPECT_LT(Vector3::Angle(b - a, c - b), 30.0f) << "node " << i;
  }
}

TEST_P(ShippedTrackTest, SceneryStandsClearOfTheRoadAndOfEachOther) {
  TrackLayout layout = Load();
  auto placed = track_scenery::PlaceScenery(layout);
  EXPECT_GT(placed.size(), 60u);
  // The barrier's outer face, measured from the road's edge: the runoff comes first, then the
  // wall's thickness.
  const float barrierBack = layout.description().runoff + TrackLayout::kBarrierThickness;
  for (size_t i = 0; i < placed.size(); ++i) {
    const auto& p = placed[i];
    // The footprint widens the search, so the whole circle around the item must be clear of the
    // barriers, not just its centre.
    EXPECT_FALSE(layout.Locate(p.at.position, barrierBack + p.footprint))
        << p.kind << " " << i << " stands on the road or its barriers";
    for (size_t j = i + 1; j < placed.size(); ++j) {
      Vector3 d = p.at.position - placed[j].at.position;
      // Only the distance on the ground counts, so items at different heights still overlap if one
      // stands over the other.
      d.y = 0;
      EXPECT_GE(d.magnitude(), p.footprint + placed[j].footprint - 1e-3f)
          << p.kind << " " << i << " overlaps " << placed[j].kind << " " << j;
    }
  }
}

TEST_P(ShippedTrackTest, TokensMapRoadPointsBackToTheirPiece) {
  TrackLayout layout = Load();
  BuildTrack(layout);
  auto* tokens = Orn::Level::TokensManager::Instance();
  ASSERT_TRUE(tokens);
  ASSERT_EQ(tokens->Tokens().size(), layout.pieces().size());
  for (size_t i = 0; i < layout.pieces().size(); ++i) {
    const auto& p = layout.pieces()[i];
    // Fractions of the piece's length, kept away from 0 and 1, where a point could belong to
    // either of two neighbouring pieces.
    for (float u : {0.25f, 0.5f, 0.75f})
      for (float side : {-0.8f, 0.0f, 0.6f}) {
        // The side is a fraction of the half width, negative to the left: -0.8 on a 12 m road is
        // 4.8 m left of the middle.
        float lateral = side * p.piece.width / 2;
        Vector3 at = layout.PointAt(p.startDistance + u * p.length, lateral);
        Orn::Level::TokensManager::TokenHit hit;
        ASSERT_TRUE(tokens->GetToken(at, hit)) << "piece " << i + 1;
        // Token names count from 1 and branch indices from 0, so the first piece is Token1 with
        // index 0.
        EXPECT_EQ(hit.token->name(), "Token" + std::to_string(i + 1));
        EXPECT_EQ(hit.token->TrackBranchIndex(), static_cast<int>(i));
        EXPECT_NEAR(hit.longitudinal, u, 1e-3f) << "piece " << i + 1;
        EXPECT_NEAR(hit.trasversal, side, 1e-3f) << "piece " << i + 1;
      }
  }
}

TEST_P(ShippedTrackTest, EveryChecklineCountsOneCrossingPerLap) {
  TrackLayout layout = Load();
  GameObject& root = BuildTrack(layout);
  auto* manager = root.GetComponent<Orn::Level::ChecklinesManager>();
  ASSERT_TRUE(manager);
  ASSERT_EQ(manager->Checklines().size(), static_cast<size_t>(layout.description().sectors));

  GameObject& car = GameObject::Create("Car");
  car.AddComponent<engine::MeshRenderer>();
  car.AddComponent<Orn::Level::MovableLevelObject>().layersMask = 1;
  std::map<std::string, int> front, back;
  // The handler counts into the two local maps by reference, so they must outlive every frame run
  // below. The cast throws if the message carries another type.
  car.AddComponent<engine::Behaviour>().OnMessage("OnCheckline", [&](const std::any& m) {
    auto msg = std::any_cast<Orn::Level::ChecklinesManager::Message>(m);
    (msg.front ? front : back)[msg.checkline->name()]++;
  });
  // Once round along the racing line from a little past the start line, a metre a frame.
  const auto& line = layout.racingLine();
  // Starting 10 m on means the start line is crossed once, near the end of the lap, and the car
  // finishes clear of it.
  float begin = layout.description().startLine + 10;
  for (float s = begin; s <= begin + layout.length(); s += 1.0f) {
    float at = layout.Wrap(s);
    // Between the two nodes around this distance.
    float step = layout.length() / static_cast<float>(line.size());
    // Nodes are taken as evenly spaced. With 2000 m and 400 nodes the step is 5 m, so 12 m falls
    // after node 2, with t at 0.4.
    size_t k = static_cast<size_t>(at / step) % line.size();
    float t = (at - static_cast<float>(k) * step) / step;
    Vector3 p = Vector3::LerpUnclamped(line[k], line[(k + 1) % line.size()], t);
    car.transform().SetPosition(p + Vector3{0, 0.5f, 0});
    Frames(1);
  }
  Frames(2);
  for (const auto& line : manager->Checklines()) {
    // Looking up a name that sent no message creates a count of 0, so a missed checkline fails
    // here.
    EXPECT_EQ(front[line->name()], 1) << line->name();
    EXPECT_EQ(back[line->name()], 0) << line->name();
  }
}

// What a car's wheels and body meet: the ground under every part of the road, the barriers
// at their offset on both sides (straights and bends alike), and not the race's triggers.
TEST_P(ShippedTrackTest, WheelRaysFindTheGroundAndTheBarriersStopCars) {
  TrackLayout layout = Load();
  GameObject& root = BuildTrack(layout);
  auto* data = root.GetComponent<TrackData>();
  // The triggers have to be active for the rays to prove anything; with them switched off, the
  // last check would pass without meeting one.
  for (auto* c : {&data->trackTriggerPoints, &data->CheckPointContainer})
    (*c)->gameObject().SetActive(true);
  Frames(1);
  const float barrier = layout.description().runoff;
  for (const auto& p : layout.pieces()) {
    float d = p.startDistance + p.length * 0.37f;
    auto pose = layout.At(d);
    for (float lateral : {-0.9f, 0.0f, 0.9f}) {
      engine::RaycastHit hit;
      Vector3 above = layout.PointAt(d, lateral * pose.halfWidth) + Vector3{0, 3, 0};
      ASSERT_TRUE(engine::Physics::Raycast(above, Vector3::down(), hit, 10)) << d << " m";
      EXPECT_NEAR(hit.point.y, 0, 1e-3f) << d << " m";
    }
    for (float side : {-1.0f, 1.0f}) {
      engine::RaycastHit hit;
      // Half a metre up, so that the level ray runs above the ground and meets the barrier.
      Vector3 from = pose.position + Vector3{0, 0.5f, 0};
      ASSERT_TRUE(engine::Physics::Raycast(from, pose.right() * side, hit, 60)) << d << " m";
      // A bend's inside wall is met a little nearer along the chord of its boxes.
      EXPECT_NEAR(hit.distance, pose.halfWidth + barrier, 0.15f) << d << " m, side " << side;
    }
  }
  // Straight through the start line and a speed trap: their triggers let rays pass.
  for (float at :
       {layout.description().startLine + layout.length() / layout.description().checkpoints,
        layout.description().speedTraps.front()}) {
    // The first spot lies one checkpoint spacing past the start line: 2000 m with 8 checkpoints
    // puts it 250 m on. The second needs the track to have at least one speed trap, as front() on
    // an empty list is undefined.
    engine::RaycastHit hit;
    Vector3 above = layout.PointAt(at, 0) + Vector3{0, 10, 0};
    ASSERT_TRUE(engine::Physics::Raycast(above, Vector3::down(), hit, 20));
    EXPECT_NEAR(hit.point.y, 0, 1e-3f);
    EXPECT_FALSE(hit.collider->isTrigger);
  }
}

TEST_P(ShippedTrackTest, GridSlotsAreOnTheRoadBehindTheStartInSlotOrder) {
  TrackLayout layout = Load();
  GameObject& root = BuildTrack(layout);
  auto* data = root.GetComponent<TrackData>();
  ASSERT_TRUE(data);
  for (auto* c : {&data->SpawnPointContainer, &data->trackTriggerPoints, &data->CheckPointContainer,
                  &data->TrackPath, &data->MiniMapTransform})
    ASSERT_TRUE(*c);
  engine::Transform& spawns = *data->SpawnPointContainer;
  ASSERT_GE(spawns.childCount(), 6);
  const float startLine = layout.description().startLine;
  // Starting from zero makes the first slot lie strictly behind the line, and each later slot
  // farther back than the one before.
  float previousBehind = 0;
  int left = 0, right = 0;
  for (int i = 0; i < spawns.childCount(); ++i) {
    engine::Transform* slot = spawns.GetChild(i);
    EXPECT_EQ(slot->gameObject().name, "SpawnPoint" + std::to_string(i + 1));
    auto spot = layout.Locate(slot->position());
    ASSERT_TRUE(spot) << "slot " << i + 1 << " is off the road";
    // Wrapping handles slots before the loop's zero point: with the line at 20 m and a slot at
    // 1990 m of 2000, -1970 becomes 30 m. A slot just ahead of the line wraps to nearly a full lap
    // and fails the 100 m limit.
    float behind = layout.Wrap(startLine - spot->distance);
    EXPECT_GT(behind, previousBehind) << "slot " << i + 1;
    EXPECT_LT(behind, 100.0f) << "slot " << i + 1;
    previousBehind = behind;
    (spot->lateral < 0 ? left : right)++;
    // Facing the way the race runs.
    Vector3 road = layout.At(spot->distance).forward();
    EXPECT_GT(Vector3::Dot(slot->forward(), road), 0.99f) << "slot " << i + 1;
  }
  // The slots must split evenly between the sides, so their number must be even. A slot exactly in
  // the middle counts as right.
  EXPECT_EQ(left, right);

  EXPECT_EQ(data->CheckPointContainer->childCount(), layout.description().checkpoints);
  EXPECT_EQ(data->trackTriggerPoints->childCount(),
            static_cast<int>(layout.description().speedTraps.size()));
  EXPECT_EQ(data->TrackPath->childCount(), static_cast<int>(layout.racingLine().size()));
  // The minimap camera looks straight down, high enough that a square 60-degree view holds
  // the whole track and its barriers.
  engine::Transform& pose = *data->MiniMapTransform;
  EXPECT_GT(Vector3::Dot(pose.forward(), Vector3::down()), 0.999f);
  engine::Bounds b = layout.bounds();
  // Half the view angle gives the reach per metre of height, about 0.577: from 1000 m up the
  // camera sees 577 m to each side.
  const float reach = std::tan(30 * engine::Mathf::Deg2Rad);
  for (Vector3 corner :
       {b.min(), b.max(), Vector3{b.min().x, 0, b.max().z}, Vector3{b.max().x, 0, b.min().z}}) {
    Vector3 to = corner - pose.position();
    // The corner lies below the camera, so the negated y is its depth. A corner above the camera
    // makes the limit negative and fails.
    EXPECT_LE(std::fabs(to.x), -to.y * reach);
    EXPECT_LE(std::fabs(to.z), -to.y * reach);
  }
}

TEST_P(ShippedTrackTest, BuildStaysWithinASaneObjectCount) {
  TrackLayout layout = Load();
  // Taken before the build, so the fixture's own objects stay out of the object count. The
  // renderers and colliders below are counted over the whole engine.
  size_t before = engine().objectCount();
  BuildTrack(layout);
  size_t objects = engine().objectCount() - before;
  int renderers = 0, colliders = 0;
  engine().ForEachObject([&](GameObject& go) {
    // Counts objects, not components: one with two renderers adds 1.
    renderers += go.GetComponent<engine::MeshRenderer>() ? 1 : 0;
    colliders += go.GetComponent<engine::Collider>() ? 1 : 0;
  });
  RecordProperty("objects", static_cast<int>(objects));
  RecordProperty("renderers", renderers);
  RecordProperty("colliders", colliders);
  std::printf("track %d: %zu objects, %d renderers, %d colliders\n", GetParam().number, objects,
              renderers, colliders);
  EXPECT_LT(objects, 4000u);
  EXPECT_LT(renderers, 2000);
  EXPECT_LT(colliders, 800);
}

// The environment's name becomes the test's suffix, so it must be unique among the circuits and
// made of characters gtest accepts in names.
INSTANTIATE_TEST_SUITE_P(Tracks, ShippedTrackTest, ::testing::ValuesIn(kShipped),
                         [](const auto& info) {
                           return std::string(Orn::Level::EnvironmentName(info.param.environment));
                         });

}  // namespace
}  // namespace race_test
