// The window library's entry point, looked up by name when the game opens it.
#include "frontend/window.h"
#include "platform/window_library.h"

extern "C" __attribute__((visibility("default"))) engine::RunOutcome racer_run_window(
    engine::Engine& engine, const engine::RunOptions& options, const std::string& scene,
    engine::InputScriptPlayer* script) {
  return frontend::RunWindow(engine, options, scene, script);
}

// The signature the game calls through.
static_assert(std::is_same_v<decltype(&racer_run_window), engine::RunWindowFunction>);
