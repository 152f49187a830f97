// The game's view of the running engine's clock. Inside a fixed step deltaTime reads the
// fixed step (0.02 s).
#pragma once

namespace engine {

namespace Time {
float deltaTime();
float unscaledDeltaTime();
float fixedDeltaTime();
float time();
float unscaledTime();
float fixedTime();
float realtimeSinceStartup();
float timeScale();
// 0 stops scaled time, fixed steps and scaled waits.
void SetTimeScale(float scale);
int frameCount();
int targetFrameRate();
void SetTargetFrameRate(int fps);
}  // namespace Time

namespace Screen {
inline constexpr int NeverSleep = -1;
inline constexpr int SystemSetting = -2;
int sleepTimeout();
void SetSleepTimeout(int value);
int width();
int height();
void SetSize(int width, int height);
// Whether the window fills the screen; a settings screen may set it, the window follows.
bool fullScreen();
void SetFullScreen(bool on);
// The window's size when it does not fill the screen (pixels, 1280×720 until set) and
// whether frames wait for the display's refresh; the window follows both.
int windowedWidth();
int windowedHeight();
void SetWindowedSize(int width, int height);
bool vSync();
void SetVSync(bool on);
}  // namespace Screen

}  // namespace engine
