// The desktop window: runs the game in SDL2 + OpenGL.
#pragma once

#include "platform/command_line.h"
#include "platform/engine.h"
#include "platform/input_script.h"
#include "platform/runner.h"

namespace frontend {

// Opens the window and runs frames until the player closes it or the run's limits pass.
// Returns exit status 2 with a message when there is no display.
engine::RunOutcome RunWindow(engine::Engine& engine, const engine::RunOptions& options,
                             engine::InputScriptPlayer* script);

}  // namespace frontend
