// The camera helpers and the track map: the noise signal, the wandering camera, the sky that
// follows the camera, the marker's pixel on maps of every shape, and the map picture a
// built track draws of itself.
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <vector>

#include "race/camera_shake.h"
#include "race/camera_sky.h"
#include "race/noise.h"
#include "race/track_fixture.h"
#include "race/track_map.h"
#include "race/track_map_marker.h"
#include "race/track_map_picture.h"

namespace {

using namespace engine;

// Records what its object's marker announces.
struct PixelLog : Behaviour {
  std::vector<MapPixel> seen;
  void Awake() override {
    // The cast throws unless the message carries exactly a MapPixel. The handler has to be in
    // place as soon as the component is added, since one test announces without running a frame.
    OnMessage("OnMapPosChanged",
              [this](const std::any& a) { seen.push_back(std::any_cast<MapPixel>(a)); });
  }
};

class TrackMapTest : public testing_support::WorldTest {
 protected:
  TrackMap& Map(Vector3 size, int width, int height) {
    auto& map = GameObject::Create("Map").AddComponent<TrackMap>();
    // The centre is away from the origin, so a marker that ignored it would announce the wrong
    // pixel.
    map.bounds = Bounds({10, 0, -20}, size);
    map.imageWidth = width;
    map.imageHeight = height;
    return map;
  }
  PixelLog& Marker(TrackMap& map, Vector3 at) {
    GameObject& go = GameObject::Create("Car");
    // Position and map are both set before any frame runs, so the first pixel announced is already
    // the one the test wants.
    go.transform().SetPosition(at);
    go.AddComponent<TrackMapMarker>().map = &map;
    return go.AddComponent<PixelLog>();
  }
};

TEST_F(TrackMapTest, MarkersAnnounceTheirPixelOnceEachTimeItChanges) {
  struct Case {
    const char* what;
    Vector3 size;
    int width, height;
    Vector3 offset;  // from the bounds' centre
    std::optional<MapPixel> expected;
  };
  // The pixels follow from x = (offset.x / size.x + 0.5) * width and y = (0.5 - offset.z / size.z)
  // * height, as y runs down the picture while z runs up. On the wide map, 50 / 200 + 0.5 is 0.75,
  // and 0.75 * 512 gives 384. Places beyond the bounds are held at the edges, where the width and
  // height themselves are allowed values.
  const Case cases[] = {
      {"centre of a square map", {100, 0, 100}, 256, 256, {0, 0, 0}, MapPixel{128, 128}},
      {"far beyond +x and +z: the top right corner",
       {100, 0, 100},
       256,
       256,
       {900, 0, 900},
       MapPixel{256, 0}},
      {"far beyond -x and -z: the bottom left",
       {100, 0, 100},
       256,
       256,
       {-900, 0, -900},
       MapPixel{0, 256}},
      {"a quarter along x on a wide map", {200, 0, 100}, 512, 256, {50, 0, 0}, MapPixel{384, 128}},
      {"a tall map: y follows z", {100, 0, 200}, 256, 512, {0, 0, 50}, MapPixel{128, 128}},
      {"a wide map's right edge", {200, 0, 100}, 512, 256, {100, 0, 0}, MapPixel{512, 128}},
      {"zero z size", {100, 0, 0}, 256, 256, {0, 0, 0}, std::nullopt},
      {"zero x size", {0, 0, 100}, 256, 256, {0, 0, 0}, std::nullopt},
      {"a picture of width 0", {100, 0, 100}, 0, 256, {0, 0, 0}, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Restart();
    TrackMap& map = Map(c.size, c.width, c.height);
    PixelLog& log = Marker(map, map.bounds.center + c.offset);
    Frames(3);
    if (!c.expected) {
      // With no extent or no picture width there is no meaningful pixel, so silence is expected,
      // not a default such as 0, 0.
      EXPECT_TRUE(log.seen.empty());
      continue;
    }
    ASSERT_EQ(log.seen.size(), 1u);  // standing still: said once
    EXPECT_EQ(log.seen[0], *c.expected);
  }
}

// 512 pixels over 200 m is 2.56 a metre, so each 10 m step moves the marker 25.6 pixels: 26 after
// one step, 51 after two, 128 after five. Every step therefore changes the pixel, and the 21
// positions from edge to edge give 21 announcements. Step 0 repeats the starting place before any
// frame has run, so it adds none.
TEST_F(TrackMapTest, AMovingMarkerOnAWideMapCrossesEveryColumn) {
  TrackMap& map = Map({200, 0, 100}, 512, 256);
  PixelLog& log = Marker(map, map.bounds.center + Vector3{-100, 0, 0});
  for (int step = 0; step <= 20; ++step) {
    log.transform().SetPosition(map.bounds.center + Vector3{-100.0f + 10 * step, 0, 0});
    Frames(1);
  }
  ASSERT_EQ(log.seen.size(), 21u);
  for (int step = 0; step <= 20; ++step)
    EXPECT_EQ(log.seen[step].first, Mathf::RoundToInt(25.6f * static_cast<float>(step)));
  EXPECT_EQ(log.seen.front(), MapPixel(0, 128));
  EXPECT_EQ(log.seen.back(), MapPixel(512, 128));
}

TEST_F(TrackMapTest, InitMapPositionAnnouncesAtOnce) {
  TrackMap& map = Map({100, 0, 100}, 256, 256);
  GameObject& go = GameObject::Create("Car");
  auto& marker = go.AddComponent<TrackMapMarker>();
  auto& log = go.AddComponent<PixelLog>();
  marker.map = &map;
  go.transform().SetPosition(map.bounds.center + Vector3{25, 0, 25});
  marker.InitMapPosition();
  ASSERT_EQ(log.seen.size(), 1u);
  EXPECT_EQ(log.seen[0], MapPixel(192, 64));
  // The announced column is remembered, and the second call, finding the same pixel, stays silent.
  EXPECT_EQ(marker.prevX, 192);
  marker.InitMapPosition();
  EXPECT_EQ(log.seen.size(), 1u);
}

TEST_F(TrackMapTest, NoiseIsSmoothAndStillAtSpeedZero) {
  Noise still(0);
  Noise moving(2);
  std::vector<float> a, b;
  for (int i = 0; i < 120; ++i) {
    a.push_back(still.Update());
    b.push_back(moving.Update());
    Frames(1);
  }
  // Exact equality is meant: at speed 0 the passing frames must not shift the sample at all.
  for (float v : a) EXPECT_EQ(v, a[0]);
  float biggestStep = 0, lo = 1, hi = -1;
  for (size_t i = 1; i < b.size(); ++i)
    biggestStep = std::max(biggestStep, std::fabs(b[i] - b[i - 1]));
  for (float v : b) lo = std::min(lo, v), hi = std::max(hi, v);
  EXPECT_LT(biggestStep, 0.2f);  // smooth from frame to frame
  EXPECT_GT(hi - lo, 0.05f);     // and it does move
  EXPECT_GE(lo, -1.1f);
  EXPECT_LE(hi, 1.1f);
}

TEST_F(TrackMapTest, TheShakenCameraWandersInXAndYAboutItsStart) {
  GameObject& cam = GameObject::Create("Camera");
  // Placed before the shake is added, because initPos is expected to hold this position and the
  // wandering is measured from it.
  cam.transform().SetPosition({5, 6, 7});
  auto& shake = cam.AddComponent<CameraShake>();
  float farthest = 0;
  bool moved = false;
  for (int i = 0; i < 300; ++i) {
    Frames(1);
    Vector3 p = cam.transform().position();
    EXPECT_FLOAT_EQ(p.z, 7);
    farthest = std::max({farthest, std::fabs(p.x - 5), std::fabs(p.y - 6)});
    // Once true it stays true, so a single frame more than 1 cm off in x is enough.
    moved |= std::fabs(p.x - 5) > 0.01f;
  }
  EXPECT_EQ(shake.initPos, Vector3(5, 6, 7));
  EXPECT_TRUE(moved);
  // At worst both swings peak together, so their radii add up; the 1.1 is the same bound on the
  // noise that the test above checks. The distance is taken per axis, not along the diagonal.
  EXPECT_LE(farthest, 1.1f * (shake.bigRadius + shake.smallRadius));
}

TEST_F(TrackMapTest, TheSkyFollowsTheCamera) {
  for (bool fixed : {true, false}) {
    SCOPED_TRACE(fixed ? "static height" : "all three axes");
    Restart();
    GameObject& sky = GameObject::Create("Sky");
    sky.transform().SetPosition({0, 50, 0});
    GameObject& cam = GameObject::Create("Camera");
    engine().BeginBuild();
    GameObject& holder = GameObject::Create("Holder");
    auto& follow = holder.AddComponent<CameraSky>();
    follow.sky = &sky.transform();
    follow.offset = {1, 2, 3};
    follow.staticHeight = fixed;
    engine().EndBuild();
    holder.transform().SetParent(&cam.transform(), false);
    // The holder is a child of the camera, so moving the camera alone must bring the sky along: 10
    // + 1, 20 + 2 and 30 + 3, with the height staying at 50 when it is static.
    cam.transform().SetPosition({10, 20, 30});
    Frames(1);
    EXPECT_EQ(sky.transform().position(), Vector3(11, fixed ? 50.0f : 22.0f, 33));
  }
}

class TrackMapPictureTest : public race_test::TrackSceneTest {};

TEST_F(TrackMapPictureTest, ABuiltTrackDrawsItsRoadWhereItsMarkersPointTo) {
  Orn::Level::TrackLayout layout = race_test::LayOrDie(race_test::SquareLoop());
  BuildTrack(layout);
  auto* map = FindObjectOfType<TrackMap>();
  ASSERT_TRUE(map && map->image);
  EXPECT_EQ(map->imageWidth, track_map::kPictureSize);
  EXPECT_EQ(map->image->width, track_map::kPictureSize);
  auto alphaAt = [&](MapPixel p) {
    // A marker may announce the width or height itself, one past the last pixel, so both are
    // clamped before indexing. Pixels are stored row by row in four bytes, the fourth being alpha.
    int x = std::clamp(p.first, 0, map->image->width - 1);
    int y = std::clamp(p.second, 0, map->image->height - 1);
    return map->image->rgba[(static_cast<size_t>(y) * map->image->width + x) * 4 + 3];
  };
  // On the road all the way round, and clear in the infield.
  GameObject& car = GameObject::Create("Car");
  car.AddComponent<TrackMapMarker>().map = map;
  auto& log = car.AddComponent<PixelLog>();
  for (float d = 0; d < layout.length(); d += 7) {
    car.transform().SetPosition(layout.At(d).position);
    car.GetComponent<TrackMapMarker>()->InitMapPosition();
    ASSERT_FALSE(log.seen.empty());
    // Should two samples share a pixel, nothing new is announced, but the last entry is still the
    // right one.
    EXPECT_GT(alphaAt(log.seen.back()), 200) << "at " << d << " m";
  }
  car.transform().SetPosition(layout.bounds().center);
  car.GetComponent<TrackMapMarker>()->InitMapPosition();
  EXPECT_EQ(alphaAt(log.seen.back()), 0);
}

}  // namespace
