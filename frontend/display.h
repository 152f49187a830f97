// The operating-system window and its OpenGL context.
#pragma once

#include <string>

struct SDL_Window;

namespace frontend {

struct DisplayOptions {
  int width = 1280;
  int height = 720;
};

class Display {
 public:
  Display() = default;
  ~Display();
  Display(const Display&) = delete;
  Display& operator=(const Display&) = delete;

  // Opens the window; false with a message in error() when there is no display or no GL.
  bool Open(const DisplayOptions& options);
  const std::string& error() const { return error_; }

  // The drawable size in pixels (it follows resizes).
  int width() const { return width_; }
  int height() const { return height_; }
  void RefreshSize();
  // The window's size in the units of mouse events (differs from pixels on high-DPI screens).
  void PointSize(int& width, int& height) const;

  bool fullScreen() const { return fullScreen_; }
  void SetFullScreen(bool on);
  // The size the window takes when not full screen (kept for when it leaves full screen).
  void SetWindowedSize(int width, int height);
  bool vSync() const { return vSync_; }
  void SetVSync(bool on);
  void Swap();
  SDL_Window* window() const { return window_; }

 private:
  SDL_Window* window_ = nullptr;
  void* context_ = nullptr;
  bool videoStarted_ = false;
  bool fullScreen_ = false;
  bool vSync_ = false;
  int windowedWidth_ = 0, windowedHeight_ = 0;
  int width_ = 0, height_ = 0;
  std::string error_;
};

// The message for a run that asked for a window where there is no display.
std::string NoDisplayMessage(const std::string& detail);

}  // namespace frontend
