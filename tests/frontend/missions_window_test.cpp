// A mission in the window, the autopilot driving: the countdown and the instruction are drawn
// where the scene has them, and the result dialog comes up over the level once it is won, a
// click on its NEXT LEVEL starting level 2. Set RACER_TEST_SHOTS to a folder to keep the
// pictures.
#include <string>

#include "app/scenes/catalogue.h"
#include "frontend/screenshot.h"
#include "platform/run_summary.h"
#include "platform/ui_widgets.h"
#include "race/kbr_game_controller.h"
#include "shell/game_manager.h"
#include "window_fixture.h"

namespace frontend_test {
namespace {

using namespace engine;

int Changed(const frontend::Picture& a, const frontend::Picture& b) {
  int n = 0;
  for (int y = 0; y < a.height; ++y)
    for (int x = 0; x < a.width; ++x) {
      Pixel p = At(a, x, y), q = At(b, x, y);
      if (std::abs(p.r - q.r) + std::abs(p.g - q.g) + std::abs(p.b - q.b) > 30) ++n;
    }
  return n;
}

class MissionsWindowTest : public WindowTest {
 protected:
  // Pixels that change when `go` is hidden.
  int Footprint(GameObject& go) {
    frontend::Picture with = window_->Capture();
    go.SetActive(false);
    frontend::Picture without = window_->Capture();
    go.SetActive(true);
    return Changed(with, without);
  }
  void Shot(const std::string& name) {
    if (const char* dir = std::getenv("RACER_TEST_SHOTS"))
      frontend::WritePng(window_->Capture(), std::string(dir) + "/" + name + ".png");
  }
  Vector2 CentreOf(GameObject& go) {
    Rect r = go.GetComponent<RectTransform>()->CanvasRect();
    return frontend::CanvasToWindow(r.center(), width(), height());
  }
};

TEST_F(MissionsWindowTest, TheLevelShowsItsClockAndInstructionAndItsResult) {
  SceneCatalogue catalogue;
  content::RegisterScenes(catalogue);
  for (const auto& e : catalogue.entries()) engine().catalogue().Add(e.name, e.build);
  engine().GetService<RunContext>().autopilot = true;
  EnsureGameInitialized();
  GameManager::Instance().CurrentLevel = 1;
  Open([] {
    Engine::Current().catalogue().At(Engine::Current().catalogue().IndexOf("Missions"))->build();
  });
  Step(60 * 3);
  auto* c = FindObjectOfType<Kbr_GameController>();
  ASSERT_TRUE(c);
  Shot("mission");
  EXPECT_EQ(c->Game_Elements.InstructionText->text, "Reach the gas station");
  EXPECT_GT(Footprint(c->Game_Elements.InstructionText->gameObject()), 300);
  EXPECT_GT(Footprint(c->Game_Elements.Timer_txt->gameObject()), 300);

  int frames = 0;
  while (c->outcome() == Kbr_GameController::Outcome::Playing && frames++ < 60 * 120) Step(1);
  ASSERT_EQ(c->outcome(), Kbr_GameController::Outcome::Won);
  Step(60 * 4);
  GameObject& dialog = *c->Game_Elements.LevelComplete;
  ASSERT_TRUE(dialog.activeSelf());
  Shot("mission_won");
  EXPECT_GT(Footprint(dialog), 100000) << "the dialog and its dimmed cover";
  GameObject* next = nullptr;
  for (Button* b : dialog.GetComponentsInChildren<Button>())
    if (b->gameObject().name == "NextLevel") next = &b->gameObject();
  ASSERT_TRUE(next);
  Vector2 at = CentreOf(*next);
  PushMotion(at);
  PushMouse(at, true);
  Step(1);
  PushMouse(at, false);
  Step(5);
  EXPECT_EQ(GameManager::Instance().CurrentLevel, 2);
  auto* level2 = FindObjectOfType<Kbr_GameController>();
  ASSERT_TRUE(level2);
  EXPECT_EQ(level2->currentLevel, 2);
}

}  // namespace
}  // namespace frontend_test
