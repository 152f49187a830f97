#include "core/time_source.h"

#include <algorithm>

#include "core/asserts.h"
#include "core/time_manager.h"
#include "platform/time.h"

namespace Orn::Core {

namespace {
float RealTime() {
  return engine::Time::realtimeSinceStartup();
}
}  // namespace

bool TimeSource::IsMaster() const {
  TimeManager* manager = TimeManager::Instance();
  return manager && manager->MasterSource().get() == this;
}

void TimeSource::SetTimeMultiplier(float value) {
  timeMultiplier = std::max(0.0f, value);
  if (IsMaster()) engine::Time::SetTimeScale(timeMultiplier);
}

void TimeSource::Update() {
  if (IsPaused()) return;
  float previous = realTime;
  realTime = RealTime() - totalPauseTime;
  deltaTime = std::min(maxDeltaTime, realTime - previous) * timeMultiplier;
  totalTime += deltaTime;
}

void TimeSource::Pause() {
  if (pauseCounter != 0) {
    ++pauseCounter;
    return;
  }
  if (lockPause) {  // asked again from inside the first pause's own calls
    pauseCounter = 1;
    return;
  }
  lockPause = true;
  lastPauseTime = RealTime();
  if (IsMaster()) {
    engine::Time::SetTimeScale(0);
    TimeManager::Instance()->OnGamePaused();
  }
  OnPause();
  lockPause = false;
  ++pauseCounter;
}

void TimeSource::Resume() {
  Asserts::Assert(pauseCounter > 0, "Resume without a pending Pause");
  // Release builds carry on past the assertion: a stray resume must not leave the counter
  // below 0, or the next Pause would only bring it back to 0 and pause nothing.
  if (pauseCounter <= 0) return;
  --pauseCounter;
  if (pauseCounter != 0) return;
  totalPauseTime += RealTime() - lastPauseTime;
  if (IsMaster()) {
    engine::Time::SetTimeScale(timeMultiplier);
    TimeManager::Instance()->OnGameResumed();
  }
  OnResume();
}

void TimeSource::Reset() {
  lastPauseTime = RealTime();
  totalPauseTime = 0;
  realTime = RealTime();
  totalTime = 0;
  deltaTime = 0;
  timeMultiplier = 1;
}

}  // namespace Orn::Core
