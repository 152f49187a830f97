// The race's minimap in the window: one dot per racer, each where the track data puts its car
// on the map picture, the player's a diamond in its own colour; hiding a dot clears its place.
// Set RACER_TEST_SHOTS to a folder to keep the picture.
#include <cmath>
#include <string>

#include "frontend/screenshot.h"
#include "kits/racing/race_manager.h"
#include "platform/run_summary.h"
#include "race/minimap_panel.h"
#include "race/track_map.h"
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

}  // namespace
}  // namespace frontend_test
