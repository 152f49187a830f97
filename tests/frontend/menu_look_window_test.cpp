// The menus' look in the window: dialogs hide what is behind them, chosen options carry a
// mark that does not depend on colour, buttons show their states, and the fade between
// scenes ends without holding up the player's clicks.
#include "app/scenes/catalogue.h"
#include "frontend/button_look.h"
#include "frontend/scene_fade.h"
#include "platform/scene_manager.h"
#include "platform/time.h"
#include "shell/kbr_main_menu.h"
#include "shell/rate_us.h"
#include "window_fixture.h"

namespace frontend_test {
namespace {

using namespace engine;

int Difference(Pixel a, Pixel b) {
  return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b);
}
int Lightness(Pixel p) {
  return p.r + p.g + p.b;
}
bool Gold(Pixel p) {
  return Near(p, frontend::kChosenGold, 30);
}

class MenuLookTest : public WindowTest {
 protected:
  void OpenMainMenu() {
    SceneCatalogue catalogue;
    content::RegisterScenes(catalogue);
    for (const auto& e : catalogue.entries()) engine().catalogue().Add(e.name, e.build);
    window_ = std::make_unique<frontend::GameWindow>(engine());
    frontend::WindowOptions o;
    o.paceFrames = false;
    ASSERT_TRUE(window_->Open(o)) << window_->error();
    engine().StartScene("MainMenu");
    Step(30);
    canvas_ = GameObject::Find("MainMenuCanvas");
    ASSERT_TRUE(canvas_);
    // A first visit opens the offer; the tests open their own dialogs.
    if (GameObject* offer = Child("OfferPanel")) offer->SetActive(false);
    if (GameObject* bg = Child("Background")) bg->SetActive(true);
    Step(2);
  }
  GameObject* Child(const std::string& path) {
    Transform* t = canvas_->transform().Find(path);
    return t ? &t->gameObject() : nullptr;
  }
  Rect Drawn(GameObject& go) { return go.GetComponent<RectTransform>()->CanvasRect(); }

  GameObject* canvas_ = nullptr;
};

// Every dialog of the main menu: the backdrop it hangs on and its box.
TEST_F(MenuLookTest, EveryDialogHidesTheMenuBehindIt) {
  OpenMainMenu();
  struct Dialog {
    const char* backdrop;
    const char* box;
  };
  const Dialog dialogs[] = {
      {"SettingsPanel", "SettingsPanel/Box"},
      {"HelpScreen", "HelpScreen/Box"},
      {"StorePanel", "StorePanel/Box"},
      {"AvatarPanel", "AvatarPanel/Box"},
      {"OfferPanel", "OfferPanel/Box"},
      {"ExitDialogue", "ExitDialogue/Box"},
      {"RateUsDialog", "RateUsDialog/RateUsBody/RateUsPanel"},
  };
  GameObject* title = Child("Title");
  GameObject* play = Child("PlayBtn");
  GameObject* settingsButton = Child("OpenSettings");
  ASSERT_TRUE(title && play && settingsButton);
  Vector2 outside = CentreOf(Drawn(*settingsButton));  // below or beside every box
  frontend::Picture bare = window_->Capture();

  for (const Dialog& d : dialogs) {
    GameObject* backdrop = Child(d.backdrop);
    ASSERT_TRUE(backdrop) << d.backdrop;
    if (std::string(d.backdrop) == "RateUsDialog") {
      ASSERT_TRUE(RateUs::Instance);
      RateUs::Instance->ShowRateUs(true);
      Step(30);  // the panel's scale-in
    } else {
      backdrop->SetActive(true);
      Step(1);
    }
    GameObject* box = Child(d.box);
    ASSERT_TRUE(box && box->activeInHierarchy()) << d.box;
    Box inner = WindowBox(Drawn(*box), width(), height(), 8);

    // What the menu draws under the box must not change a pixel of it.
    frontend::Picture with = window_->Capture();
    title->SetActive(false);
    play->SetActive(false);
    frontend::Picture without = window_->Capture();
    title->SetActive(true);
    play->SetActive(true);
    int changed = 0;
    for (int y = inner.y0; y < inner.y1; y += 2)
      for (int x = inner.x0; x < inner.x1; x += 2)
        if (Difference(At(with, x, y), At(without, x, y)) > 3) ++changed;
    EXPECT_EQ(changed, 0) << d.backdrop << ": the menu shows through the box";

    // Around the box the menu is still there, dimmed.
    int ox = static_cast<int>(outside.x), oy = static_cast<int>(outside.y);
    if (ox < inner.x0 || ox > inner.x1 || oy < inner.y0 || oy > inner.y1) {
      EXPECT_LT(Lightness(At(with, ox, oy)), Lightness(At(bare, ox, oy)) * 6 / 10) << d.backdrop;
    }

    if (std::string(d.backdrop) == "RateUsDialog")
      RateUs::ThankYou();
    else
      backdrop->SetActive(false);
    Step(2);
  }
}

// The car-control choice of the settings: a gold ring and a tick on the chosen button only,
// whatever colours the buttons have.
TEST_F(MenuLookTest, TheChosenOptionIsMarkedWithoutColour) {
  OpenMainMenu();
  Child("SettingsPanel")->SetActive(true);
  auto* menu = FindObjectOfType<Kbr_MainMenu>();
  ASSERT_TRUE(menu);
  ASSERT_EQ(menu->CarControlBtns.size(), 3u);
  for (int chosen : {1, 2, 0}) {
    menu->SelectCarControls(chosen);
    // The same face for every button: only the mark can tell the choice.
    for (auto& b : menu->CarControlBtns) b->GetComponent<Image>()->color = Color::white();
    Step(1);
    frontend::Picture p = window_->Capture();
    for (int i = 0; i < 3; ++i) {
      Rect r = Drawn(*menu->CarControlBtns[i]);
      Box ring = WindowBox({r.x - 5, r.y - 5, r.width + 10, r.height + 10}, width(), height());
      Box face = WindowBox(r, width(), height());
      // The ring's band outside the face, along the bottom edge.
      int gold = CountIn(p, ring.x0, face.y1, ring.x1, ring.y1, Gold);
      if (i == chosen)
        EXPECT_GT(gold, (ring.x1 - ring.x0) * 2) << "button " << i;
      else
        EXPECT_EQ(gold, 0) << "button " << i << " with " << chosen << " chosen";
      // The tick's badge at the top-right corner.
      int badge = CountIn(p, face.x1 - 24, face.y0 - 6, face.x1 + 6, face.y0 + 24, Gold);
      EXPECT_EQ(badge > 40, i == chosen) << "button " << i;
    }
  }
}

// A button under the pointer lights up, sinks while held, and a disabled one is grey and
// takes no click.
TEST_F(WindowTest, ButtonsShowHoverPressedAndDisabled) {
  int clicks = 0;
  Open([&] { BuildRoadScene({&clicks}); });
  Step(2);
  GameObject* go = GameObject::Find("PlayBtn");
  ASSERT_TRUE(go);
  auto* button = go->GetComponent<Button>();
  Rect r = go->GetComponent<RectTransform>()->CanvasRect();
  // A point of the face away from the caption and the edges.
  Vector2 spot = frontend::CanvasToWindow({r.x + 20, r.y + r.height / 2}, width(), height());
  int sx = static_cast<int>(spot.x), sy = static_cast<int>(spot.y);
  PushMotion({5, 5});
  Step(2);
  Pixel normal = At(window_->Capture(), sx, sy);
  EXPECT_TRUE(Near(normal, kButton, 12));

  PushMotion(CentreOf(r));
  Step(2);
  EXPECT_TRUE(button->hovered);
  Pixel hovered = At(window_->Capture(), sx, sy);
  EXPECT_GT(Lightness(hovered), Lightness(normal) + 40);

  PushMouse(CentreOf(r), true);
  Step(2);
  EXPECT_TRUE(button->pressed);
  Pixel pressed = At(window_->Capture(), sx, sy);
  EXPECT_LT(Lightness(pressed), Lightness(normal) - 40);
  PushMouse(CentreOf(r), false);
  Step(2);
  EXPECT_EQ(clicks, 1);
  EXPECT_FALSE(button->pressed);

  button->interactable = false;
  Step(1);
  Pixel disabled = At(window_->Capture(), sx, sy);
  auto spread = [](Pixel p) { return std::max({p.r, p.g, p.b}) - std::min({p.r, p.g, p.b}); };
  EXPECT_LT(spread(disabled), spread(normal) / 3);  // grey, not green
  PushMouse(CentreOf(r), true);
  PushMouse(CentreOf(r), false);
  Step(2);
  EXPECT_EQ(clicks, 1);
}

// A face's corners are rounded: the very corner shows what is behind the button, the middle
// of its edges the face.
TEST_F(WindowTest, ButtonCornersAreRound) {
  Open([] { BuildRoadScene({}); });
  PushMotion({5, 5});
  Step(2);
  GameObject* go = GameObject::Find("PlayBtn");
  ASSERT_TRUE(go);
  frontend::Picture with = window_->Capture();
  go->SetActive(false);
  Step(1);
  frontend::Picture without = window_->Capture();
  go->SetActive(true);
  Box face = WindowBox(kButtonRect, width(), height());
  int x0 = face.x0 + 1, y0 = face.y0 + 1, x1 = face.x1 - 2;
  EXPECT_LE(Difference(At(with, x0, y0), At(without, x0, y0)), 6) << "top-left corner";
  EXPECT_LE(Difference(At(with, x1, y0), At(without, x1, y0)), 6) << "top-right corner";
  int mid = (face.x0 + face.x1) / 2, side = (face.y0 + face.y1) / 2;
  EXPECT_GT(Difference(At(with, mid, y0 + 1), At(without, mid, y0 + 1)), 40) << "top edge";
  EXPECT_GT(Difference(At(with, x0 + 1, side), At(without, x0 + 1, side)), 40) << "left edge";
}

// A new scene fades in from black; its buttons answer from the first frame, and after the
// fade the picture is the scene's own, even with the game paused.
TEST_F(WindowTest, SceneFadeEndsAndLetsClicksThrough) {
  int clicks = 0;
  Open([] { BuildRoadScene({}); });
  engine().catalogue().Add("Next", [&] { BuildRoadScene({&clicks}); });
  Step(2);
  Vector2 sky = Project({0, 20, 40}, width(), height());
  int kx = static_cast<int>(sky.x), ky = static_cast<int>(sky.y);
  frontend::Picture settled = window_->Capture();
  EXPECT_TRUE(Near(At(settled, kx, ky), kSky, 20)) << "the first scene shows at once";

  SceneManager::LoadScene("Next");
  Step(2);
  ASSERT_EQ(engine().activeSceneName(), "Next");
  EXPECT_LT(Lightness(At(window_->Capture(), kx, ky)), Lightness(At(settled, kx, ky)) * 8 / 10);
  Rect r = GameObject::Find("PlayBtn")->GetComponent<RectTransform>()->CanvasRect();
  PushMouse(CentreOf(r), true);
  PushMouse(CentreOf(r), false);
  Step(2);
  EXPECT_EQ(clicks, 1) << "the fade must not hold up clicks";

  // Time scale 0 (a paused game) must not stop the fade.
  Time::SetTimeScale(0);
  Step(static_cast<int>(frontend::SceneFade::kSeconds * 60) + 2);
  Time::SetTimeScale(1);
  EXPECT_EQ(window_->fade().alpha(engine().time().realtimeSinceStartup), 0.0f);
  EXPECT_TRUE(Near(At(window_->Capture(), kx, ky), kSky, 20));

  // A restart loads the same scene again: it fades in as well.
  SceneManager::LoadScene("Next");
  Step(2);
  EXPECT_LT(Lightness(At(window_->Capture(), kx, ky)), Lightness(At(settled, kx, ky)) * 8 / 10);
}

}  // namespace
}  // namespace frontend_test
