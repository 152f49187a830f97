// A world with an open game window: tests push SDL events between frames and read back
// what was drawn.
#pragma once

#include <SDL.h>

#include <memory>
#include <string>

#include "app/scenes/catalogue.h"
#include "frontend/window.h"
#include "platform/render.h"
#include "support/world.h"
#include "test_scenes.h"

namespace frontend_test {

class WindowTest : public testing_support::WorldTest {
 protected:
  // Opens the window (unpaced: tests run as fast as they draw) and starts a scene.
  void Open(std::function<void()> build) {
    engine().catalogue().Add("Test", std::move(build));
    window_ = std::make_unique<frontend::GameWindow>(engine());
    frontend::WindowOptions o;
    o.paceFrames = false;
    ASSERT_TRUE(window_->Open(o)) << window_->error();
    engine().StartScene("Test");
  }
  // Opens one of the game's own scenes, by its name in the game's catalogue.
  void OpenGameScene(const std::string& name) {
    auto scenes = std::make_shared<engine::SceneCatalogue>();
    content::RegisterScenes(*scenes);
    ASSERT_GE(scenes->IndexOf(name), 0) << name;
    Open([scenes, name] { scenes->At(scenes->IndexOf(name))->build(); });
  }
  void TearDown() override {
    window_.reset();
    // Process-wide, and a game scene sets it from the stored settings: the next test starts
    // from the engine's own level.
    engine::QualitySettings::SetLevel(engine::QualitySettings::kLevels - 1);
  }

  void Step(int frames = 1) {
    for (int i = 0; i < frames; ++i) {
      double dt = 0;
      ASSERT_TRUE(window_->BeginFrame(dt));
      engine().Frame(1.0 / 60.0);
      window_->EndFrame();
    }
  }
  int width() { return window_->display().width(); }
  int height() { return window_->display().height(); }

  // Mouse events at window pixels, as SDL delivers a player's press and release.
  void PushMouse(engine::Vector2 windowPixel, bool down) {
    SDL_Event e{};
    e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.button.x = static_cast<int>(windowPixel.x);
    e.button.y = static_cast<int>(windowPixel.y);
    SDL_PushEvent(&e);
  }
  void PushMotion(engine::Vector2 windowPixel) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.x = static_cast<int>(windowPixel.x);
    e.motion.y = static_cast<int>(windowPixel.y);
    SDL_PushEvent(&e);
  }
  void PushKey(SDL_Keycode key, bool down) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.keysym.sym = key;
    e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    SDL_PushEvent(&e);
  }
  engine::Vector2 CentreOf(const engine::Rect& r) {
    return frontend::CanvasToWindow(r.center(), width(), height());
  }

  std::unique_ptr<frontend::GameWindow> window_;
};

// A pixel of a picture (row 0 at the top).
struct Pixel {
  int r, g, b;
};
inline Pixel At(const frontend::Picture& p, int x, int y) {
  const unsigned char* c = &p.rgba[(static_cast<size_t>(y) * p.width + x) * 4];
  return {c[0], c[1], c[2]};
}
inline bool Near(Pixel p, engine::Color c, int tolerance = 40) {
  return std::abs(p.r - static_cast<int>(c.r * 255)) <= tolerance &&
         std::abs(p.g - static_cast<int>(c.g * 255)) <= tolerance &&
         std::abs(p.b - static_cast<int>(c.b * 255)) <= tolerance;
}
// Window pixels of a reference-canvas rect: x0, y0 (top), x1, y1; shrunk by `inset` pixels
// on every side.
struct Box {
  int x0, y0, x1, y1;
};
inline Box WindowBox(const engine::Rect& r, int w, int h, int inset = 0) {
  engine::Vector2 a = frontend::CanvasToWindow({r.x, r.y + r.height}, w, h);
  engine::Vector2 b = frontend::CanvasToWindow({r.x + r.width, r.y}, w, h);
  return {static_cast<int>(a.x) + inset, static_cast<int>(a.y) + inset,
          static_cast<int>(b.x) - inset, static_cast<int>(b.y) - inset};
}
// How many pixels of a window-pixel box differ clearly between two pictures.
inline int Changed(const frontend::Picture& a, const frontend::Picture& b, int x0, int y0, int x1,
                   int y1) {
  int n = 0;
  for (int y = std::max(0, y0); y < std::min(a.height, y1); ++y)
    for (int x = std::max(0, x0); x < std::min(a.width, x1); ++x) {
      Pixel p = At(a, x, y), q = At(b, x, y);
      if (std::abs(p.r - q.r) + std::abs(p.g - q.g) + std::abs(p.b - q.b) > 30) ++n;
    }
  return n;
}
// How many pixels of a window-pixel box satisfy a test.
template <class F>
int CountIn(const frontend::Picture& p, int x0, int y0, int x1, int y1, F&& test) {
  int n = 0;
  for (int y = std::max(0, y0); y < std::min(p.height, y1); ++y)
    for (int x = std::max(0, x0); x < std::min(p.width, x1); ++x)
      if (test(At(p, x, y))) ++n;
  return n;
}

}  // namespace frontend_test
