// The desktop window: runs the game in SDL2 + OpenGL, drawing what the scene holds and
// feeding the player's input and the game's sound.
#pragma once

#include <chrono>
#include <memory>
#include <string>

#include "frontend/audio_mixer.h"
#include "frontend/display.h"
#include "frontend/fonts.h"
#include "frontend/input_mapping.h"
#include "frontend/scene_fade.h"
#include "frontend/scene_renderer.h"
#include "frontend/screenshot.h"
#include "frontend/textures.h"
#include "frontend/ui_renderer.h"
#include "platform/command_line.h"
#include "platform/engine.h"
#include "platform/input_script.h"
#include "platform/runner.h"

namespace frontend {

struct WindowOptions {
  DisplayOptions display;
  // Sleep to the game's target frame rate (60 when it sets none); off to measure speed.
  bool paceFrames = true;
  bool sound = true;
};

// What the window measured, for the run summary.
struct WindowStats {
  long long framesDrawn = 0;
  double firstFrameSeconds = 0;  // from opening the window to the first picture shown
  double drawSeconds = 0;        // spent drawing and showing frames
  double wallSeconds = 0;
  int width = 0, height = 0;
  int lastMeshes = 0, lastGraphics = 0;
};

// A frame driver that measures real time, takes the player's input before each frame and
// draws the scene after it.
class GameWindow : public engine::FrameDriver {
 public:
  explicit GameWindow(engine::Engine& engine);
  ~GameWindow() override;

  bool Open(const WindowOptions& options);
  const std::string& error() const { return display_.error(); }

  bool BeginFrame(double& unscaledDelta) override;
  void EndFrame() override;

  // A frame is drawn at the end of one step and shown early in the next, or here.
  void ShowDrawn();
  // Shows the frame drawn last, draws the current state again and reads it back, without
  // showing it.
  Picture Capture();
  const WindowStats& stats() const { return stats_; }
  Display& display() { return display_; }
  const SceneFade& fade() const { return fade_; }
  AudioMixer& mixer() { return mixer_; }

 private:
  void Draw();
  void PumpEvents();

  using Clock = std::chrono::steady_clock;
  engine::Engine& engine_;
  WindowOptions options_;
  Display display_;
  std::unique_ptr<TextureCache> textures_;
  std::unique_ptr<Fonts> fonts_;
  std::unique_ptr<SceneRenderer> scene_;
  std::unique_ptr<UiRenderer> ui_;
  InputMapper input_;
  AudioMixer mixer_;
  bool closed_ = false;
  Clock::time_point opened_, lastFrame_, nextDue_;
  bool firstFrame_ = true;
  bool drawn_ = false;  // a frame is drawn and waits to be shown
  double shakeLeft_ = 0;
  SceneFade fade_;
  engine::EventHandle sceneLoaded_{};
  WindowStats stats_;
};

// Opens the window, starts `scene` and runs frames until the player closes it or the run's
// limits pass; saves --screenshot at exit. Exit status 2 with a message when there is no
// display.
engine::RunOutcome RunWindow(engine::Engine& engine, const engine::RunOptions& options,
                             const std::string& scene, engine::InputScriptPlayer* script);

}  // namespace frontend
