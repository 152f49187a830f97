// The race's minimap in the window: one dot per racer, each where the track data puts its car
// on the map picture, the player's a diamond in its own colour; hiding a dot clears its place.
// On every circuit the road stands out from the ground around it, and the ground is free of
// flecks. Set RACER_TEST_SHOTS to a folder to keep the pictures.
#include <cmath>
#include <string>

#include "frontend/screenshot.h"
#include "kits/racing/race_manager.h"
#include "platform/run_summary.h"
#include "platform/settings.h"
#include "race/minimap_panel.h"
#include "race/track_map.h"
#include "shell/display_settings.h"
#include "shell/game_manager.h"
#include "window_fixture.h"

namespace frontend_test {
namespace {

using namespace engine;

class MinimapWindowTest : public WindowTest {};

TEST_F(MinimapWindowTest, EveryRacerHasADotWhereItsCarIsOnTheMap) {
  engine().GetService<RunContext>().autopilot = true;
  OpenGameScene("GamePlay");
  Step(60 * 8);  // past GO: the cars have spread out
  auto* race = FindObjectOfType<racing::RaceManager>();
  auto* map = FindObjectOfType<TrackMap>();
  auto* panel = FindObjectOfType<MinimapPanel>();
  ASSERT_TRUE(race && map && panel);
  std::vector<MapDot*> dots = FindObjectsOfType<MapDot>();
  ASSERT_EQ(static_cast<int>(dots.size()), race->opponentCount() + 1);
  frontend::Picture shot = window_->Capture();
  if (const char* dir = std::getenv("RACER_TEST_SHOTS"))
    frontend::WritePng(shot, std::string(dir) + "/minimap.png");

  const Rect area = panel->GetComponent<RectTransform>()->CanvasRect();
  const Vector3 size = map->bounds.size();
  const float across = std::max(size.x, size.z);  // a square picture
  int players = 0;
  for (MapDot* dot : dots) {
    SCOPED_TRACE(dot->gameObject().name);
    ASSERT_TRUE(dot->dot && dot->dot->gameObject().activeInHierarchy());
    players += dot->player;
  }
  EXPECT_EQ(players, 1);
  // Each dot alone, as the cars may be nose to tail: one dot would cover another.
  for (MapDot* dot : dots) {
    SCOPED_TRACE(dot->gameObject().name);
    for (MapDot* other : dots) other->dot->gameObject().SetActive(other == dot);
    frontend::Picture alone = window_->Capture();
    // From the car's place and the track's map, not from what the marker said.
    Vector3 p = dot->transform().position() - map->bounds.center;
    float u = std::clamp(p.x / across + 0.5f, 0.0f, 1.0f);
    float v = std::clamp(p.z / across + 0.5f, 0.0f, 1.0f);
    Vector2 at = frontend::CanvasToWindow({area.x + u * area.width, area.y + v * area.height},
                                          width(), height());
    int x = static_cast<int>(std::lround(at.x)), y = static_cast<int>(std::lround(at.y));
    const Color colour = dot->player ? panel->playerColor : panel->rivalColor;
    auto own = [&](Pixel px) { return Near(px, colour, 45); };
    EXPECT_GT(CountIn(alone, x - 2, y - 2, x + 3, y + 3, own), 15) << "at " << x << "," << y;
    // The player's is a diamond: clear towards its corners, where a disc would be coloured.
    if (dot->player) {
      const float half =
          MinimapPanel::kPlayerDot / 2 * static_cast<float>(width()) / kReferenceWidth;
      const int a = static_cast<int>(half * 0.5f), b = static_cast<int>(half * 0.7f) + 1;
      EXPECT_EQ(CountIn(alone, x + a, y + a, x + b, y + b, own), 0);
      EXPECT_EQ(CountIn(alone, x - b, y - b, x - a, y - a, own), 0);
    }
    dot->dot->gameObject().SetActive(false);
    frontend::Picture none = window_->Capture();
    EXPECT_LT(CountIn(none, x - 2, y - 2, x + 3, y + 3, own), 3);
  }
}

// Brightness of a pixel, 0..255.
float Luma(Pixel p) {
  return 0.3f * static_cast<float>(p.r) + 0.59f * static_cast<float>(p.g) +
         0.11f * static_cast<float>(p.b);
}

TEST_F(MinimapWindowTest, OnEveryCircuitTheRoadStandsOutOnCleanGround) {
  engine().GetService<RunContext>().autopilot = true;
  // HIGH draws the most of the scenery: what the map's camera must not show as flecks.
  PlayerPrefs::SetInt(display_settings::kGraphicLevelKey, 2);
  for (int track = 1; track <= 4; ++track) {
    SCOPED_TRACE("circuit " + std::to_string(track));
    // The game manager outlives each test's engine: the circuit is asked for.
    GameManager::Instance().CurrentTrack = track;
    if (track == 1)
      OpenGameScene("GamePlay");
    else
      ASSERT_TRUE(engine().StartScene("Test"));
    Step(20);
    auto* map = FindObjectOfType<TrackMap>();
    auto* panel = FindObjectOfType<MinimapPanel>();
    ASSERT_TRUE(map && panel && map->image);
    for (const char* layer : {"RivalDots", "PlayerDots"})
      if (Transform* dots = panel->transform().Find(layer)) dots->gameObject().SetActive(false);
    frontend::Picture shot = window_->Capture();
    if (const char* dir = std::getenv("RACER_TEST_SHOTS"))
      frontend::WritePng(shot, std::string(dir) + "/minimap_" + std::to_string(track) + ".png");

    // Window pixels of the panel, each read against the map picture's pixel under it.
    const Rect area = panel->GetComponent<RectTransform>()->CanvasRect();
    const Vector2 topLeft =
        frontend::CanvasToWindow({area.x, area.y + area.height}, width(), height());
    const Vector2 bottomRight =
        frontend::CanvasToWindow({area.x + area.width, area.y}, width(), height());
    const engine::Texture2D& picture = *map->image;
    auto alphaAt = [&](int px, int py) {
      px = std::clamp(px, 0, picture.width - 1);
      py = std::clamp(py, 0, picture.height - 1);
      return picture.rgba[(static_cast<size_t>(py) * picture.width + px) * 4 + 3];
    };
    // What the picture holds round a point: every pixel within `reach` clear, or all road.
    auto around = [&](int px, int py, int reach, bool road) {
      for (int dy = -reach; dy <= reach; ++dy)
        for (int dx = -reach; dx <= reach; ++dx) {
          const uint8_t* c =
              &picture.rgba[(static_cast<size_t>(std::clamp(py + dy, 0, picture.height - 1)) *
                                 picture.width +
                             std::clamp(px + dx, 0, picture.width - 1)) *
                            4];
          if (road ? (c[3] < 200 || c[0] < 200) : alphaAt(px + dx, py + dy) != 0) return false;
        }
      return true;
    };
    double roadSum = 0, groundSum = 0;
    int roads = 0, grounds = 0, flecks = 0;
    const int x0 = static_cast<int>(std::ceil(topLeft.x)) + 3,
              x1 = static_cast<int>(bottomRight.x) - 3;
    const int y0 = static_cast<int>(std::ceil(topLeft.y)) + 3,
              y1 = static_cast<int>(bottomRight.y) - 3;
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x) {
        int px = static_cast<int>((x - topLeft.x) / (bottomRight.x - topLeft.x) * picture.width);
        int py = static_cast<int>((y - topLeft.y) / (bottomRight.y - topLeft.y) * picture.height);
        float l = Luma(At(shot, x, y));
        if (around(px, py, 1, true)) {
          roadSum += l;
          ++roads;
        } else if (around(px, py, 6, false)) {
          groundSum += l;
          ++grounds;
          // A fleck: a pixel apart from an even ring of ground two pixels round it.
          float lo = 255, hi = 0, sum = 0;
          int n = 0;
          for (int dy = -2; dy <= 2; ++dy)
            for (int dx = -2; dx <= 2; ++dx) {
              if (std::max(std::abs(dx), std::abs(dy)) != 2) continue;
              float r = Luma(At(shot, x + dx, y + dy));
              lo = std::min(lo, r);
              hi = std::max(hi, r);
              sum += r;
              ++n;
            }
          if (hi - lo < 24 && std::fabs(l - sum / n) > 35) ++flecks;
        }
      }
    ASSERT_GT(roads, 200);
    ASSERT_GT(grounds, 2000);
    const double road = roadSum / roads, ground = groundSum / grounds;
    EXPECT_GT(road - ground, 60) << "road " << road << ", ground " << ground;
    EXPECT_LE(flecks, 4);
  }
}

}  // namespace
}  // namespace frontend_test
