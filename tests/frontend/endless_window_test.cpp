// The endless run in the window: the road, the player's car and the HUD's labels are drawn
// where the scene puts them. Each is checked by hiding it and seeing its place change.
#include "app/scenes/catalogue.h"
#include "app/scenes/menu_widgets.h"
#include "endless/gameplay_controller.h"
#include "endless/lane_manager.h"
#include "window_fixture.h"

namespace frontend_test {
namespace {

using namespace engine;

// Pixels that differ between two pictures inside a window-pixel box.
// Where a world point appears through the main camera, by the pinhole model (pixels, y down).
Vector2 ThroughCamera(Vector3 p, int w, int h) {
  Camera* cam = Camera::main();
  Vector3 local =
      Quaternion::Inverse(cam->transform().rotation()) * (p - cam->transform().position());
  float t = std::tan(cam->fieldOfView * 3.14159265f / 360), aspect = static_cast<float>(w) / h;
  return {(local.x / local.z / (t * aspect) + 1) / 2 * w, (1 - local.y / local.z / t) / 2 * h};
}

class EndlessWindowTest : public WindowTest {
 protected:
  // The part of the picture that depends on one object: drawn with it, then without it.
  int Footprint(GameObject& go, int x0, int y0, int x1, int y1) {
    frontend::Picture with = window_->Capture();
    go.SetActive(false);
    frontend::Picture without = window_->Capture();
    go.SetActive(true);
    return Changed(with, without, x0, y0, x1, y1);
  }
};

TEST_F(EndlessWindowTest, RoadCarAndHudAreDrawnWhereTheSceneHasThem) {
  SceneCatalogue catalogue;
  content::RegisterScenes(catalogue);
  if (catalogue.IndexOf("Endless") < 0) GTEST_SKIP() << "the Endless scene is not in this build";
  Open([&catalogue] { catalogue.At(catalogue.IndexOf("Endless"))->build(); });
  Step(150);
  ASSERT_EQ(engine().activeSceneName(), "Test");
  int w = width(), h = height();

  GameObject* car = GameObject::FindWithTag("Player");
  ASSERT_TRUE(car);
  Vector2 c = ThroughCamera(car->transform().position(), w, h);
  ASSERT_TRUE(c.x > 0 && c.x < w && c.y > 0 && c.y < h) << c.x << "," << c.y;
  EXPECT_GT(Footprint(*car, static_cast<int>(c.x) - 60, static_cast<int>(c.y) - 60,
                      static_cast<int>(c.x) + 60, static_cast<int>(c.y) + 60),
            3000);

  GameObject* road = GameObject::Find("Road");
  ASSERT_TRUE(road);
  // The road ahead of the car, beside it on the ground.
  Vector3 ahead = car->transform().position() + Vector3{0, -car->transform().position().y, 25};
  Vector2 r = ThroughCamera(ahead, w, h);
  EXPECT_GT(Footprint(*road, static_cast<int>(r.x) - 80, static_cast<int>(r.y) - 10,
                      static_cast<int>(r.x) + 80, static_cast<int>(r.y) + 10),
            1000);

  for (const char* name : {"TimeText", "CoinsText", "HitsText", "DistanceText", "SpeedText"}) {
    GameObject* label = GameObject::Find(name);
    ASSERT_TRUE(label) << name;
    Rect rr = label->GetComponent<RectTransform>()->CanvasRect();
    Vector2 a = frontend::CanvasToWindow({rr.x, rr.y + rr.height}, w, h);
    Vector2 b = frontend::CanvasToWindow({rr.x + rr.width, rr.y}, w, h);
    int inside = Footprint(*label, static_cast<int>(a.x), static_cast<int>(a.y),
                           static_cast<int>(b.x), static_cast<int>(b.y));
    EXPECT_GT(inside, 40) << name;
    // Nothing of it outside its rect: a label drawn in the wrong place would show there.
    frontend::Picture with = window_->Capture();
    label->SetActive(false);
    frontend::Picture without = window_->Capture();
    label->SetActive(true);
    EXPECT_EQ(Changed(with, without, 0, 0, w, h), inside) << name;
  }
}

// Keys as the window delivers them: a quick tap whose press and release both arrive before
// the next frame changes lane either way, and Escape pauses and resumes the run.
TEST_F(EndlessWindowTest, QuickTapsAndEscapeReachTheRun) {
  SceneCatalogue catalogue;
  content::RegisterScenes(catalogue);
  if (catalogue.IndexOf("Endless") < 0) GTEST_SKIP() << "the Endless scene is not in this build";
  Open([&catalogue] { catalogue.At(catalogue.IndexOf("Endless"))->build(); });
  Step(60);
  LaneManager* lanes = LaneManager::Instance();
  GameplayController* run = GameplayController::Instance();
  ASSERT_TRUE(lanes && run);
  auto tap = [this](SDL_Keycode key) {
    PushKey(key, true);
    PushKey(key, false);
    Step(2);
  };
  int lane = lanes->CurrentLaneIndex();
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE("tap " + std::to_string(i));
    tap(SDLK_RIGHT);
    EXPECT_EQ(lanes->CurrentLaneIndex(), std::min(lane + 1, lanes->laneCount() - 1));
    tap(SDLK_LEFT);
    EXPECT_EQ(lanes->CurrentLaneIndex(), lane);
  }
  tap(SDLK_ESCAPE);
  EXPECT_EQ(run->currentGameState, GameState::PAUSED);
  EXPECT_TRUE(run->gamePauseScreen->activeSelf());
  tap(SDLK_ESCAPE);
  EXPECT_EQ(run->currentGameState, GameState::PLAYING);
  EXPECT_FALSE(run->gamePauseScreen->activeSelf());
}

// The pause screen is a dialog like the menus': its box hides the run and its HUD, and its
// buttons wear their faces' colours, whole.
TEST_F(EndlessWindowTest, ThePauseScreenHidesTheRunBehindItsBox) {
  SceneCatalogue catalogue;
  content::RegisterScenes(catalogue);
  if (catalogue.IndexOf("Endless") < 0) GTEST_SKIP() << "the Endless scene is not in this build";
  Open([&catalogue] { catalogue.At(catalogue.IndexOf("Endless"))->build(); });
  Step(60);
  PushMotion({5, 5});  // over no button: every face in its own colour
  PushKey(SDLK_ESCAPE, true);
  PushKey(SDLK_ESCAPE, false);
  Step(2);
  GameplayController* run = GameplayController::Instance();
  ASSERT_TRUE(run && run->gamePauseScreen && run->gamePauseScreen->activeSelf());
  Transform* box = run->gamePauseScreen->transform().Find("Box");
  ASSERT_TRUE(box);
  Rect r = box->GetComponent<RectTransform>()->CanvasRect();
  Vector2 a = frontend::CanvasToWindow({r.x, r.y + r.height}, width(), height());
  Vector2 b = frontend::CanvasToWindow({r.x + r.width, r.y}, width(), height());
  int x0 = static_cast<int>(a.x) + 8, y0 = static_cast<int>(a.y) + 8;
  int x1 = static_cast<int>(b.x) - 8, y1 = static_cast<int>(b.y) - 8;
  GameObject* hud = GameObject::Find("HUD");
  GameObject* road = GameObject::Find("Road");
  ASSERT_TRUE(hud && road);
  frontend::Picture with = window_->Capture();
  hud->SetActive(false);
  road->SetActive(false);
  frontend::Picture without = window_->Capture();
  hud->SetActive(true);
  road->SetActive(true);
  EXPECT_EQ(Changed(with, without, x0, y0, x1, y1), 0) << "the run shows through the box";

  const std::pair<const char*, Color> faces[] = {
      {"ResumeGame", content::widgets::palette::kAccent},
      {"RestartGame", content::widgets::palette::kButton},
      {"AskExit", content::widgets::palette::kBad}};
  for (const auto& [name, colour] : faces) {
    Transform* button = box->Find(name);
    ASSERT_TRUE(button) << name;
    Rect f = button->GetComponent<RectTransform>()->CanvasRect();
    Vector2 spot = frontend::CanvasToWindow({f.x + 20, f.y + f.height / 2}, width(), height());
    EXPECT_TRUE(Near(At(with, static_cast<int>(spot.x), static_cast<int>(spot.y)), colour, 12))
        << name;
  }
}

}  // namespace
}  // namespace frontend_test
