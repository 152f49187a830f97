// The scene's clock keeper: owns the master clock, ticks every registered clock once a
// frame and pauses the master clock while the application is paused.
#pragma once

#include <memory>
#include <vector>

#include "core/time_source.h"
#include "platform/scene.h"

namespace Orn::Core {

class TimeManager : public engine::Behaviour {
 public:
  // Set in the scene: whether focus changes pause the master clock (never on Android).
  bool managefocus = true;

  TimeManager();
  static TimeManager* Instance() { return instance.get(); }
  const std::shared_ptr<TimeSource>& MasterSource() const { return masterSource; }
  void AddSource(std::shared_ptr<TimeSource> source) { sources.push_back(std::move(source)); }
  void RemoveSource(const TimeSource* source);
  // Tell the level: "OnPause" / "OnResume" to the level root's whole hierarchy.
  void OnGamePaused();
  void OnGameResumed();

  void Awake() override;
  void OnDestroy() override;
  void Update() override;
  void OnApplicationPause(bool paused) override;
  void OnApplicationFocus(bool focused) override;

 private:
  static inline engine::Ref<TimeManager> instance;
  bool appIsPaused = false;
  bool appIsFocused = true;
  std::shared_ptr<TimeSource> masterSource;
  std::vector<std::shared_ptr<TimeSource>> sources;
};

}  // namespace Orn::Core
