// A file the game must leave alone is announced on screen: a strip along the top of the
// window for the whole run, and nothing there when every file is in use.
#include "frontend/held_files_notice.h"
#include "support/unusable_files.h"
#include "window_fixture.h"

namespace frontend_test {
namespace {

using namespace engine;

// Pixels of the notice's colour in a band along the top of the window, right of the centred
// text, where the sky would show without it.
int NoticePixels(const frontend::Picture& p, int width, int height) {
  const Rect& r = frontend::kHeldNoticeRect;
  float right = r.x + r.width;
  Vector2 topLeft = frontend::CanvasToWindow({right - 120, r.y + r.height - 4}, width, height);
  Vector2 bottomRight = frontend::CanvasToWindow({right - 4, r.y + 4}, width, height);
  return CountIn(p, static_cast<int>(topLeft.x), static_cast<int>(topLeft.y),
                 static_cast<int>(bottomRight.x), static_cast<int>(bottomRight.y),
                 [](Pixel px) { return Near(px, frontend::kHeldNoticeColour, 30); });
}

TEST_F(WindowTest, AHeldSettingsFileIsAnnouncedAlongTheTopAndOtherwiseNothingIsThere) {
  for (bool held : {false, true}) {
    SCOPED_TRACE(held ? "held" : "every file in use");
    window_.reset();
    if (held) testing_support::MakeDirectoryAt(dataDir() / "settings.json");
    Restart();
    Open([] { BuildRoadScene({}); });
    Step(3);
    frontend::Picture p = window_->Capture();
    int pixels = NoticePixels(p, width(), height());
    if (held) {
      EXPECT_GT(pixels, 0.9 * (116 * 26) * (width() / 1280.0) * (height() / 720.0));
    } else {
      EXPECT_EQ(pixels, 0);
    }
    if (const char* keep = std::getenv("RACER_TEST_SHOTS"))
      frontend::WritePng(p, std::string(keep) + (held ? "/held.png" : "/not-held.png"));
  }
}

}  // namespace
}  // namespace frontend_test
