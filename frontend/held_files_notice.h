// The notice a held file puts over the game: one line each, along the top of the window,
// for the whole run, so the player knows nothing is being saved to that file.
#pragma once

#include "frontend/ui_renderer.h"
#include "platform/engine.h"

namespace frontend {

// The strip of the first notice in the reference canvas; each further one sits below it.
inline constexpr engine::Rect kHeldNoticeRect{0, 720 - 34, 1280, 34};
inline constexpr engine::Color kHeldNoticeColour{0.55f, 0.08f, 0.06f, 0.92f};

void DrawHeldFilesNotice(engine::Engine& engine, UiRenderer& ui);

}  // namespace frontend
