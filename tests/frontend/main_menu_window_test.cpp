// The main menu in the window: clicks at the drawn places of its buttons reach them.
#include "app/scenes/catalogue.h"
#include "window_fixture.h"

namespace frontend_test {
namespace {

using namespace engine;

class MainMenuWindowTest : public WindowTest {
 protected:
  Rect Drawn(GameObject& go) { return go.GetComponent<RectTransform>()->CanvasRect(); }
  void ClickDrawn(GameObject& go) {
    PushMouse(CentreOf(Drawn(go)), true);
    PushMouse(CentreOf(Drawn(go)), false);
    Step(3);
  }
};

TEST_F(MainMenuWindowTest, ClicksReachThePopupAndThePlayButton) {
  SceneCatalogue catalogue;
  content::RegisterScenes(catalogue);
  if (catalogue.IndexOf("MainMenu") < 0) GTEST_SKIP() << "the MainMenu scene is not in this build";
  for (const auto& e : catalogue.entries()) engine().catalogue().Add(e.name, e.build);
  window_ = std::make_unique<frontend::GameWindow>(engine());
  frontend::WindowOptions o;
  o.paceFrames = false;
  ASSERT_TRUE(window_->Open(o)) << window_->error();
  engine().StartScene("MainMenu");
  Step(30);
  GameObject* play = GameObject::Find("PlayBtn");
  ASSERT_TRUE(play && play->activeInHierarchy());
  int presses = 0;
  play->GetComponent<Button>()->onClick.AddListener([&] { ++presses; });

  // A first start opens an offer over the menu: it takes the click, Play does not.
  if (GameObject* close = GameObject::Find("CloseOffer"); close && close->activeInHierarchy()) {
    ClickDrawn(*play);
    EXPECT_EQ(presses, 0);
    ClickDrawn(*close);
    EXPECT_FALSE(close->activeInHierarchy());
  }
  // Play is drawn where its rect is: hiding it changes exactly that part of the picture.
  Rect r = Drawn(*play);
  frontend::Picture with = window_->Capture();
  play->SetActive(false);
  frontend::Picture without = window_->Capture();
  play->SetActive(true);
  Vector2 inside = frontend::CanvasToWindow({r.x + 6, r.y + 6}, width(), height());
  Pixel a = At(with, static_cast<int>(inside.x), static_cast<int>(inside.y));
  Pixel b = At(without, static_cast<int>(inside.x), static_cast<int>(inside.y));
  EXPECT_GT(std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b), 30);
  ClickDrawn(*play);
  EXPECT_EQ(presses, 1);
}

}  // namespace
}  // namespace frontend_test
