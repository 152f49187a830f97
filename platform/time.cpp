/*
 * Gives game code free functions over two stores: the current engine's TimeState, looked up on
 * every call, and a process-wide screen record. The setters only store values, for other code to
 * act on. sleepTimeout belongs to the engine's state, while sizes, full screen and vSync stay the
 * same when the current engine changes.
 */
#include "platform/time.h"

#include <algorithm>

#include "platform/engine.h"

namespace engine {

namespace {
TimeState& T() {
  return Engine::Current().time();
}
struct ScreenSize {
  int width = 1280;
  int height = 720;
  bool fullScreen = false;
  int windowedWidth = 1280;
  int windowedHeight = 720;
  bool vSync = false;
};
ScreenSize& Size() {
  static ScreenSize size;
  return size;
}
}  // namespace

namespace Time {
float deltaTime() {
  return T().inFixedStep ? T().fixedDeltaTime : T().deltaTime;
}
float unscaledDeltaTime() {
  return T().unscaledDeltaTime;
}
float fixedDeltaTime() {
  return T().fixedDeltaTime;
}
float time() {
  // Switches clocks together with deltaTime, so both agree inside a fixed step.
  return static_cast<float>(T().inFixedStep ? T().fixedTime : T().time);
}
float unscaledTime() {
  return static_cast<float>(T().unscaledTime);
}
float fixedTime() {
  return static_cast<float>(T().fixedTime);
}
float realtimeSinceStartup() {
  return static_cast<float>(T().realtimeSinceStartup);
}
float timeScale() {
  return T().timeScale;
}
void SetTimeScale(float scale) {
  // A negative scale becomes 0, so scaled time can stop but not run backwards.
  T().timeScale = std::max(0.0f, scale);
}
int frameCount() {
  return static_cast<int>(T().frameCount);
}
int targetFrameRate() {
  return T().targetFrameRate;
}
void SetTargetFrameRate(int fps) {
  T().targetFrameRate = fps;
}
}  // namespace Time

namespace Screen {
int sleepTimeout() {
  return T().sleepTimeout;
}
void SetSleepTimeout(int value) {
  T().sleepTimeout = value;
}
int width() {
  return Size().width;
}
int height() {
  return Size().height;
}
// Leaves the windowed size alone; SetWindowedSize likewise leaves this one.
void SetSize(int w, int h) {
  Size().width = w;
  Size().height = h;
}
bool fullScreen() {
  return Size().fullScreen;
}
void SetFullScreen(bool on) {
  Size().fullScreen = on;
}
int windowedWidth() {
  return Size().windowedWidth;
}
int windowedHeight() {
  return Size().windowedHeight;
}
void SetWindowedSize(int w, int h) {
  Size().windowedWidth = w;
  Size().windowedHeight = h;
}
bool vSync() {
  return Size().vSync;
}
void SetVSync(bool on) {
  Size().vSync = on;
}
}  // namespace Screen

}  // namespace engine
