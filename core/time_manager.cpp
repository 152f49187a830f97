/*
 * Ticks the registered clocks and turns application pause and focus changes into pauses of the
 * master clock. The constructor creates that clock and lists it first; Awake registers the
 * manager, which the master clock needs to recognise itself. Its outermost pause and last resume
 * then call back into OnGamePaused and OnGameResumed, which pass the news to the level.
 */
#include "core/time_manager.h"

#include <algorithm>

#include "core/asserts.h"
#include "platform/application.h"
#include "track/level_root.h"

namespace Orn::Core {

TimeManager::TimeManager() : masterSource(std::make_shared<TimeSource>()) {
  sources.push_back(masterSource);
}

void TimeManager::Awake() {
  Asserts::Assert(!instance, "a second TimeManager in the scene");
  instance = this;
}

void TimeManager::OnDestroy() {
  Asserts::Assert(instance == this, "destroying a TimeManager that is not the registered one");
  instance.reset();
}

// Compares by address and drops only the first match, so a clock added twice needs two removals;
// an unknown one is ignored.
void TimeManager::RemoveSource(const TimeSource* source) {
  auto it = std::find_if(sources.begin(), sources.end(),
                         [source](const auto& s) { return s.get() == source; });
  if (it != sources.end()) sources.erase(it);
}

void TimeManager::Update() {
  // The copied shared pointers also keep a clock removed during the walk alive, and it still gets
  // this frame's tick.
  auto ticking = sources;  // a tick's callbacks may add or remove clocks
  for (auto& source : ticking) source->Update();
}

void TimeManager::OnApplicationPause(bool paused) {
  // Only a change of state acts, since pauses are counted: a repeated report would otherwise need
  // a second resume.
  bool old = appIsPaused;
  appIsPaused = paused;
  if (!old && paused)
    masterSource->Pause();
  else if (old && !paused)
    masterSource->Resume();
}

void TimeManager::OnApplicationFocus(bool focused) {
  // The game does not run in the background; phones report focus through pauses only.
  if (!managefocus || engine::Application::platform() == engine::RuntimePlatform::Android) return;
  // Tracked apart from the application pause. If both are in force the master clock's counter is
  // 2, and it runs again only after both have ended.
  bool old = appIsFocused;
  appIsFocused = focused;
  if (old && !focused)
    masterSource->Pause();
  else if (!old && focused)
    masterSource->Resume();
}

void TimeManager::OnGamePaused() {
  if (auto* root = Level::LevelRoot::Instance())
    root->gameObject().BroadcastMessage("OnPause", {},
                                        engine::SendMessageOptions::DontRequireReceiver);
}

void TimeManager::OnGameResumed() {
  if (auto* root = Level::LevelRoot::Instance())
    root->gameObject().BroadcastMessage("OnResume", {},
                                        engine::SendMessageOptions::DontRequireReceiver);
}

}  // namespace Orn::Core
