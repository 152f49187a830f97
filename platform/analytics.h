// The analytics service, per engine (GetService<AnalyticsService>()): user properties and
// events with one string parameter. Events are appended to analytics.jsonl in the data
// directory, one JSON object a line ({"event", "parameter", "value", "scene", "time"}), and
// counted and named in the run summary under "analytics".
#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/engine.h"

namespace engine {

enum class DependencyStatus {
  Available,
  UnavailableDisabled,
  UnavailableInvalid,
  UnavailableMissing,
  UnavailablePermission,
  UnavailableUpdating,
  UnavailableUpdaterequired,
  UnavailableOther
};
std::string DependencyStatusName(DependencyStatus status);  // "Available", ...

struct AnalyticsEvent {
  std::string name;
  std::string parameter;
  std::string value;
  std::string scene;
  double time = 0;  // unscaled seconds since start
};

class AnalyticsService : public Service {
 public:
  explicit AnalyticsService(Engine& engine);
  ~AnalyticsService() override;

  // Reports `dependencyStatus` to `done` on the next frame.
  void CheckAndFixDependenciesAsync(std::function<void(DependencyStatus)> done);
  // What the dependency check finds (tests set other values).
  DependencyStatus dependencyStatus = DependencyStatus::Available;

  // Collection is on from the start; while it is off, events and properties are dropped.
  void SetAnalyticsCollectionEnabled(bool enabled) { collectionEnabled_ = enabled; }
  bool collectionEnabled() const { return collectionEnabled_; }
  void SetUserProperty(const std::string& name, const std::string& value);
  void LogEvent(const std::string& name, const std::string& parameterName,
                const std::string& parameterValue);

  const std::vector<AnalyticsEvent>& events() const { return events_; }
  const std::map<std::string, std::string>& userProperties() const { return userProperties_; }

 private:
  Engine& engine_;
  bool collectionEnabled_ = true;
  std::vector<AnalyticsEvent> events_;
  std::map<std::string, std::string> userProperties_;
  std::vector<std::function<void()>> pending_;
  int system_ = 0;
};

}  // namespace engine
