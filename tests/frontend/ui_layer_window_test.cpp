// The UI's picture is kept while nothing in it changes: every change must still show, and
// the 3-D view under it must keep moving.
#include <functional>
#include <vector>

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

// A head-up display's number changes every frame: the rest of the UI still comes from the
// kept picture, and the number never shows a value a frame old.
TEST_F(UiLayerTest, NumberChangingEveryFrameIsDrawnOverTheKeptRest) {
  Open([] { BuildRoadScene({}); });
  auto* label = GameObject::Find("Score")->GetComponent<Text>();
  const Box boxes[] = {WindowBox(kHudRect, width(), height()),
                       WindowBox(kButtonRect, width(), height())};
  auto differing = [&](const frontend::Picture& a, const frontend::Picture& b) {
    int n = 0;
    for (const Box& x : boxes) n += Changed(a, b, x.x0, x.y0, x.x1, x.y1);
    return n;
  };
  // Each text as it looks with the whole UI standing still.
  const char* texts[] = {"SCORE 10", "SCORE 11", "SCORE 98"};
  std::vector<frontend::Picture> still;
  for (const char* t : texts) {
    label->text = t;
    Step(4);
    still.push_back(window_->Capture());
  }
  // Every capture draws a frame with the new text, as the next frame of the game would.
  for (int frame = 0; frame < 9; ++frame) {
    size_t k = static_cast<size_t>(frame) % 3;
    label->text = texts[k];
    frontend::Picture p = window_->Capture();
    EXPECT_EQ(differing(p, still[k]), 0) << texts[k];
    EXPECT_GT(differing(p, still[(k + 1) % 3]), 0) << texts[k];
    const frontend::WindowStats& s = window_->stats();
    if (frame >= 2) {
      // The button's many triangles come from the picture; the label's are drawn.
      EXPECT_GT(s.lastUiDrawn, 0u) << texts[k];
      EXPECT_LT(s.lastUiDrawn * 4, s.lastUiTriangles) << texts[k];
    }
  }
}

}  // namespace
}  // namespace frontend_test
