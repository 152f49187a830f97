/*
 * Steps the engine frame by frame until a stop condition holds, then reports the wall time and any
 * input script error; WriteSummary turns the run's figures into JSON.
 */
#include "platform/runner.h"

#include <chrono>
#include <iostream>

#include "platform/run_summary.h"
#include "platform/storage.h"

namespace engine {

RunOutcome RunFrames(Engine& engine, const RunOptions& options, FrameDriver& driver,
                     InputScriptPlayer* script) {
  RunOutcome out;
  auto start = std::chrono::steady_clock::now();
  long long frames = 0;
  for (;;) {
    if (engine.quitRequested()) break;
    if (options.frames && frames >= *options.frames) break;
    // The 1e-9 keeps rounding in the summed 1/60 s steps from costing one extra frame when the
    // limit falls on a frame boundary.
    if (options.seconds && engine.time().unscaledTime + 1e-9 >= *options.seconds) break;
    double dt = 0;
    if (!driver.BeginFrame(dt)) break;
    engine.Frame(dt);
    driver.EndFrame();
    ++frames;
    if (script && !script->error().empty()) break;
  }
  // Called before the error is read, so one recorded here still gives exit code 2.
  if (script) script->OnRunEnded();
  out.wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  if (script && !script->error().empty()) {
    out.exitCode = 2;
    out.error = "input script: " + script->error();
  }
  return out;
}

bool WriteSummary(const RunOptions& options, double wallSeconds) {
  if (!options.summaryFile) return true;
  Json j = Engine::Current().GetService<RunSummary>().Build(wallSeconds);
  std::string text = j.dump(2) + "\n";
  if (*options.summaryFile == "-") {
    std::cout << text << std::flush;
    return true;
  }
  return Storage::ReplaceFile(*options.summaryFile, text);
}

}  // namespace engine
