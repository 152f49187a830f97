// The window (SDL2, OpenGL, fonts, sound) is built as a library of its own beside the
// executable and opened only when a window is asked for: a headless run maps none of it.
#pragma once

#include <string>

#include "platform/runner.h"

namespace engine {

class Engine;
class InputScriptPlayer;

// What the window library exports under kRunWindowSymbol.
using RunWindowFunction = RunOutcome (*)(Engine& engine, const RunOptions& options,
                                         const std::string& scene, InputScriptPlayer* script);
inline constexpr const char* kRunWindowSymbol = "racer_run_window";
inline constexpr const char* kWindowLibraryFile = "racer-window.so";

// Opens the window library beside the executable (once; it stays open); null with the
// reason in `error` when it is missing or does not export the entry point.
RunWindowFunction OpenWindowLibrary(std::string& error);

}  // namespace engine
