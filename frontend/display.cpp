#include "frontend/display.h"

#include <SDL.h>

#include <cstdlib>

namespace frontend {

std::string NoDisplayMessage(const std::string& detail) {
  return "cannot open a window (" + detail +
         "): set DISPLAY to a running X display, or use --headless";
}

bool Display::Open(const DisplayOptions& options) {
  const char* driver = std::getenv("SDL_VIDEODRIVER");
  bool offscreen = driver && std::string(driver) == "offscreen";
  const char* display = std::getenv("DISPLAY");
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  // Without this check SDL may fall back to a driver that opens nothing visible.
  if (!offscreen && (!display || !*display) && (!wayland || !*wayland)) {
    error_ = NoDisplayMessage("DISPLAY is not set");
    return false;
  }
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    error_ = NoDisplayMessage(SDL_GetError());
    return false;
  }
  videoStarted_ = true;
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  window_ = SDL_CreateWindow("Racer", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, options.width,
                             options.height, flags);
  if (!window_) {
    error_ = NoDisplayMessage(SDL_GetError());
    return false;
  }
  context_ = SDL_GL_CreateContext(window_);
  if (!context_) {
    error_ = "cannot create an OpenGL context: " + std::string(SDL_GetError());
    return false;
  }
  // The frame loop paces itself to the target frame rate; vsync would fight it.
  SDL_GL_SetSwapInterval(0);
  windowedWidth_ = options.width;
  windowedHeight_ = options.height;
  RefreshSize();
  return true;
}

void Display::SetWindowedSize(int w, int h) {
  if (!window_ || w <= 0 || h <= 0 || (w == windowedWidth_ && h == windowedHeight_)) return;
  windowedWidth_ = w;
  windowedHeight_ = h;
  // SDL keeps the windowed size of a full-screen window for when it comes back.
  SDL_SetWindowSize(window_, w, h);
  RefreshSize();
}

void Display::SetVSync(bool on) {
  if (on == vSync_ || !window_) return;
  // Kept as asked even where the driver has no vsync, so it is not retried every frame.
  vSync_ = on;
  SDL_GL_SetSwapInterval(on ? 1 : 0);
}

Display::~Display() {
  if (context_) SDL_GL_DeleteContext(context_);
  if (window_) SDL_DestroyWindow(window_);
  if (videoStarted_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void Display::RefreshSize() {
  SDL_GL_GetDrawableSize(window_, &width_, &height_);
  if (width_ <= 0) width_ = 1;
  if (height_ <= 0) height_ = 1;
}

void Display::PointSize(int& width, int& height) const {
  SDL_GetWindowSize(window_, &width, &height);
  if (width <= 0) width = 1;
  if (height <= 0) height = 1;
}

void Display::SetFullScreen(bool on) {
  if (on == fullScreen_ || !window_) return;
  // Kept as asked even if the window system refuses, so a refusal is not retried every frame.
  fullScreen_ = on;
  SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
  RefreshSize();
}

void Display::Swap() {
  SDL_GL_SwapWindow(window_);
}

}  // namespace frontend
