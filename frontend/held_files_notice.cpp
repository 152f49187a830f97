/*
 * Draws the held-file notices as stacked strips in canvas units, and leaves the canvas untouched
 * when there are none.
 */
#include "frontend/held_files_notice.h"

#include "platform/held_files.h"

namespace frontend {

using namespace engine;

void DrawHeldFilesNotice(Engine& engine, UiRenderer& ui) {
  auto* held = engine.FindService<HeldFiles>();
  if (!held || held->notices().empty()) return;
  ui.BeginCanvas();
  Rect r = kHeldNoticeRect;
  for (const std::string& notice : held->notices()) {
    ui.FillRect(r, kHeldNoticeColour);
    ui.DrawText(notice, {r.x + 16, r.y, r.width - 32, r.height}, 19, {1, 0.93f, 0.75f, 1},
                TextAnchor::MiddleCenter, true);
    // Canvas y grows upwards, so subtracting moves down: strips start at 686, then 652.
    r.y -= r.height;
  }
}

}  // namespace frontend
