// The frame loop of a run, shared by headless runs and the window.
#pragma once

#include <functional>
#include <string>

#include "platform/command_line.h"
#include "platform/engine.h"
#include "platform/input_script.h"

namespace engine {

// Produces frames: the headless driver steps 1/60 s; the window measures real time.
class FrameDriver {
 public:
  virtual ~FrameDriver() = default;
  // The real seconds of the next frame; false when the player closed the window.
  virtual bool BeginFrame(double& unscaledDelta) = 0;
  virtual void EndFrame() {}
};

class HeadlessDriver : public FrameDriver {
 public:
  bool BeginFrame(double& dt) override {
    dt = 1.0 / 60.0;
    return true;
  }
};

struct RunOutcome {
  int exitCode = 0;
  std::string error;
  double wallSeconds = 0;
};

// Runs frames until the game quits, the window closes, or --seconds / --frames pass.
RunOutcome RunFrames(Engine& engine, const RunOptions& options, FrameDriver& driver,
                     InputScriptPlayer* script);

// Writes the summary as --summary asks ("-": standard output). False on a write failure.
bool WriteSummary(const RunOptions& options, double wallSeconds);

}  // namespace engine
