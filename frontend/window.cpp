#include "frontend/window.h"

#include <GL/gl.h>
#include <SDL.h>

#include "frontend/ads_overlay.h"
#include "frontend/camera_views.h"
#include "frontend/held_files_notice.h"

#include <random>
#include <thread>

#include "platform/run_summary.h"
#include "platform/time.h"

namespace frontend {

using namespace engine;

namespace {
// Vibration shows as a short shake of the picture on a desktop without a controller.
constexpr double kShakeSeconds = 0.3;
constexpr float kShakeAmplitude = 0.012f;  // of the picture's height
}  // namespace

GameWindow::GameWindow(Engine& engine) : engine_(engine) {}

GameWindow::~GameWindow() {
  engine_.SetDrawing(false);
  // GL objects go before the context the display owns.
  engine_.sceneLoaded.Unsubscribe(sceneLoaded_);
  // The UI renderer keeps references to the textures and fonts, so it goes before them.
  ui_.reset();
  scene_.reset();
  fonts_.reset();
  textures_.reset();
}

bool GameWindow::Open(const WindowOptions& options) {
  options_ = options;
  opened_ = Clock::now();
  engine_.SetDrawing(true);
  // The display comes first, as the objects made below need its GL context. A failure here leaves
  // the renderers null, and the destructor copes with that.
  if (!display_.Open(options.display)) return false;
  input_.Start();
  textures_ = std::make_unique<TextureCache>();
  fonts_ = std::make_unique<Fonts>();
  scene_ = std::make_unique<SceneRenderer>(*textures_);
  ui_ = std::make_unique<UiRenderer>(*textures_, *fonts_);
  sceneLoaded_ = engine_.sceneLoaded.Subscribe(
      [this](const std::string&) { fade_.SceneLoaded(engine_.time().realtimeSinceStartup); });
  if (options.sound) mixer_.Open();
  SDL_StartTextInput();
  Screen::SetSize(display_.width(), display_.height());
  return true;
}

void GameWindow::PumpEvents() {
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    if (e.type == SDL_QUIT) {
      // The rest of the queue is still drained; BeginFrame looks at the flag afterwards.
      closed_ = true;
      continue;
    }
    if (e.type == SDL_WINDOWEVENT) {
      switch (e.window.event) {
        case SDL_WINDOWEVENT_SIZE_CHANGED:
          display_.RefreshSize();
          break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
          engine_.NotifyFocus(true);
          break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
          engine_.NotifyFocus(false);
          break;
        case SDL_WINDOWEVENT_MINIMIZED:
          engine_.NotifyPause(true);
          break;
        case SDL_WINDOWEVENT_RESTORED:
          engine_.NotifyPause(false);
          break;
        default:
          break;
      }
      continue;
    }
    int w = 1, h = 1;
    display_.PointSize(w, h);
    input_.Handle(e, engine_, w, h);
  }
}

bool GameWindow::BeginFrame(double& dt) {
  // A paced frame is shown before the wait for the next one, so waiting adds no delay to it.
  if (options_.paceFrames) ShowDrawn();
  if (options_.paceFrames && !firstFrame_) {
    int fps = Time::targetFrameRate() > 0 ? Time::targetFrameRate() : 60;
    auto period =
        std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / fps));
    // Frames are due on a fixed beat, so sleeping late once does not slow every later frame.
    nextDue_ += period;
    auto now = Clock::now();
    if (now > nextDue_ + period) nextDue_ = now;
    std::this_thread::sleep_until(nextDue_);
  }
  auto now = Clock::now();
  dt = firstFrame_ ? 1.0 / 60.0 : std::chrono::duration<double>(now - lastFrame_).count();
  if (firstFrame_) nextDue_ = now;
  lastFrame_ = now;

  PumpEvents();
  if (closed_) return false;
  if (input_.fullScreenToggled()) {
    Screen::SetFullScreen(!Screen::fullScreen());
    input_.ClearToggles();
  }
  display_.SetFullScreen(Screen::fullScreen());
  display_.SetWindowedSize(Screen::windowedWidth(), Screen::windowedHeight());
  display_.SetVSync(Screen::vSync());
  Screen::SetSize(display_.width(), display_.height());
  return true;
}

void GameWindow::Draw() {
  if (input_.TakeVibrations(engine_) > 0) shakeLeft_ = kShakeSeconds;
  Vector2 shake;
  if (shakeLeft_ > 0) {
    float a = kShakeAmplitude * static_cast<float>(shakeLeft_ / kShakeSeconds);
    // Its own generator: the game's seeded draws must not depend on the window.
    static std::minstd_rand shaker;
    std::uniform_real_distribution<float> d(-a, a);
    shake = {d(shaker), d(shaker)};
  }
  int w = display_.width(), h = display_.height();
  scene_->Collect();
  // Hover is only drawn, so it is found here, from the graphics the draw walks anyway.
  std::vector<Graphic*> order = UI::DrawOrder(scene_->canvases());
  input_.UpdatePointer(engine_, order);
  double now = engine_.time().realtimeSinceStartup;
  scene_->Prepare(w, h, shake);
  stats_.lastGraphics = ui_->Gather(w, h, now, order);
  // The last frame is shown only now: the game's update and the work on this frame that needs
  // no drawing ran while software GL was still filling its pixels, instead of after the swap
  // waited for them.
  ShowDrawn();
  DrawStats s = scene_->Draw(w, h, shake);
  DrawCameraViews(*scene_, w, h);
  // Software GL draws nothing until it is flushed: this starts the 3-D picture on its
  // threads while the UI is sent.
  glFlush();
  stats_.lastMeshes = s.meshes;
  ui_->DrawGathered();
  if (float dark = fade_.alpha(now); dark > 0) {
    ui_->BeginCanvas();
    ui_->FillRect({0, 0, kReferenceWidth, kReferenceHeight}, {0, 0, 0, dark});
  }
  DrawAds(engine_, *ui_);
  DrawHeldFilesNotice(engine_, *ui_);
  ui_->Flush();
  glFlush();
}

void GameWindow::ShowDrawn() {
  if (!drawn_) return;
  drawn_ = false;
  auto start = Clock::now();
  display_.Swap();
  auto end = Clock::now();
  // The figures count frames as they are shown, not as they are drawn.
  stats_.drawSeconds += std::chrono::duration<double>(end - start).count();
  if (stats_.framesDrawn == 0)
    stats_.firstFrameSeconds = std::chrono::duration<double>(end - opened_).count();
  ++stats_.framesDrawn;
  stats_.width = display_.width();
  stats_.height = display_.height();
  stats_.wallSeconds = std::chrono::duration<double>(end - opened_).count();
}

void GameWindow::EndFrame() {
  // Its time holds the swap of the frame before, which ShowDrawn counts on its own.
  const double before = stats_.drawSeconds;
  auto start = Clock::now();
  if (shakeLeft_ > 0) shakeLeft_ -= engine_.time().unscaledDeltaTime;
  Draw();
  // After the draw: it has found the scene's sources already.
  mixer_.Sync(scene_->audioSources());
  fonts_->EndFrame();
  drawn_ = true;
  firstFrame_ = false;
  // The first frame has no update before it to overlap: held back, it would only show later.
  if (stats_.framesDrawn == 0) ShowDrawn();
  stats_.drawSeconds = before + std::chrono::duration<double>(Clock::now() - start).count();
}

// Reads the picture before any swap, since a swap leaves the back buffer's contents undefined.
Picture GameWindow::Capture() {
  Draw();
  return ReadFrame(display_.width(), display_.height());
}

RunOutcome RunWindow(Engine& engine, const RunOptions& options, const std::string& scene,
                     InputScriptPlayer* script) {
  GameWindow window(engine);
  WindowOptions wo;
  wo.paceFrames = !options.unpaced;
  if (!window.Open(wo)) {
    RunOutcome out;
    out.exitCode = 2;
    out.error = window.error();
    return out;
  }
  engine.StartScene(scene);
  RunOutcome out = RunFrames(engine, options, window, script);
  window.ShowDrawn();

  WindowStats stats = window.stats();
  bool paced = wo.paceFrames;
  engine.GetService<RunSummary>().AddSection("window", [stats, paced] {
    // Counted from the first frame shown, so start-up time does not lower it.
    double span = stats.wallSeconds - stats.firstFrameSeconds;
    double fps = span > 0 ? static_cast<double>(stats.framesDrawn - 1) / span : 0;
    return Json{
        {"width", stats.width},
        {"height", stats.height},
        {"framesDrawn", stats.framesDrawn},
        {"framesPerSecond", fps},
        {"paced", paced},
        {"firstFrameSeconds", stats.firstFrameSeconds},
        {"meshesInLastFrame", stats.lastMeshes},
        {"graphicsInLastFrame", stats.lastGraphics},
        {"drawMillisecondsPerFrame",
         stats.framesDrawn ? stats.drawSeconds * 1000 / static_cast<double>(stats.framesDrawn)
                           : 0}};
  });
  if (options.screenshot && out.exitCode == 0) {
    if (!WritePng(window.Capture(), *options.screenshot)) {
      out.exitCode = 2;
      out.error = "cannot write the screenshot " + *options.screenshot;
    }
  }
  return out;
}

}  // namespace frontend
