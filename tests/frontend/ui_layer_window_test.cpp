// The UI's picture is kept while nothing in it changes: every change must still show, and
// the 3-D view under it must keep moving.
#include <functional>

#include "window_fixture.h"

namespace frontend_test {
namespace {

using namespace engine;

using UiLayerTest = WindowTest;

TEST_F(UiLayerTest, ChangesShowAfterTheUiStoodStill) {
  Open([] { BuildRoadScene({}); });
  const Rect sky{700, 600, 200, 80};  // clear of the label and the button
  struct Change {
    const char* what;
    std::function<void()> apply;
    Rect where;
  };
  const Change changes[] = {
      {"label text",
       [] { GameObject::Find("Score")->GetComponent<Text>()->text = "LAP 7"; },
       {kHudRect.x + 100, kHudRect.y, 200, kHudRect.height}},
      {"button colour",
       [] {
         GameObject::Find("PlayBtn")->GetComponent<Image>()->color = {0.9f, 0.1f, 0.6f, 1};
       },
       {kButtonRect.x + 10, kButtonRect.y + 10, 40, 40}},
      {"sky under the kept UI",
       [] {
         Camera::main()->backgroundColor = {0.9f, 0.5f, 0.1f, 1};
       },
       sky},
      {"label hidden", [] { GameObject::Find("Score")->SetActive(false); }, kHudRect},
  };
  for (const Change& c : changes) {
    // Long enough for the picture to be kept and laid on.
    Step(4);
    frontend::Picture before = window_->Capture();
    c.apply();
    Step(1);
    frontend::Picture after = window_->Capture();
    Box b = WindowBox(c.where, width(), height());
    int area = (b.x1 - b.x0) * (b.y1 - b.y0);
    EXPECT_GT(Changed(before, after, b.x0, b.y0, b.x1, b.y1), area / 20) << c.what;
  }
  // The button's new colour and the new sky, as drawn from the kept picture.
  Step(4);
  frontend::Picture p = window_->Capture();
  Box button = WindowBox(kButtonRect, width(), height());
  EXPECT_TRUE(Near(At(p, button.x0 + 20, (button.y0 + button.y1) / 2), {0.9f, 0.1f, 0.6f, 1}, 4));
  Box s = WindowBox(sky, width(), height());
  EXPECT_TRUE(Near(At(p, (s.x0 + s.x1) / 2, (s.y0 + s.y1) / 2), {0.9f, 0.5f, 0.1f, 1}, 4));
}

}  // namespace
}  // namespace frontend_test
