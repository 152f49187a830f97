// A pausable, scaled game clock driven by real time. Pauses nest: only the outermost pause
// and the matching last resume act. Ticked once a frame by the TimeManager.
#pragma once

namespace Orn::Core {

class TimeSource {
 public:
  virtual ~TimeSource() = default;

  float TotalTime() const { return totalTime; }
  float DeltaTime() const { return IsPaused() ? 0.0f : deltaTime; }
  float TimeMultiplier() const { return IsPaused() ? 0.0f : timeMultiplier; }
  // Never below 0; the master clock also sets the engine's time scale.
  void SetTimeMultiplier(float value);
  bool IsPaused() const { return pauseCounter > 0; }
  bool IsMaster() const;
  int PauseCounter() const { return pauseCounter; }

  void Pause();
  void Resume();
  // Restarts game time from now; outstanding pauses stay.
  void Reset();
  // One tick: the real-time step, clamped to maxDeltaTime, times the multiplier.
  void Update();

 protected:
  virtual void OnPause() {}
  virtual void OnResume() {}

  float lastPauseTime = 0;
  float totalPauseTime = 0;
  float realTime = 0;
  float totalTime = 0;
  float deltaTime = 0;
  float timeMultiplier = 1;
  int pauseCounter = 0;
  float maxDeltaTime = 1.0f / 12.0f;
  bool lockPause = false;
};

}  // namespace Orn::Core
