#include "shell/analytics_bridge.h"

#include "platform/analytics.h"
#include "platform/engine.h"
#include "platform/log.h"

void AnalyticsBridge::Event(const std::string& SceneName, const std::string& Identifier,
                            const std::string& value) {
  if (!engine::Engine::HasCurrent()) return;
  auto& analytics = engine::Engine::Current().GetService<engine::AnalyticsService>();
  analytics.SetUserProperty(Identifier, value);
  analytics.LogEvent(SceneName, Identifier, value);
}

void AnalyticsBridge::Awake() {
  auto& analytics = engine::Engine::Current().GetService<engine::AnalyticsService>();
  // The service outlives every behaviour of its engine, so the callback captures only it.
  analytics.CheckAndFixDependenciesAsync([&analytics](engine::DependencyStatus status) {
    if (status != engine::DependencyStatus::Available)
      engine::Debug::LogError("Could not resolve all analytics dependencies: " +
                              engine::DependencyStatusName(status));
    analytics.SetAnalyticsCollectionEnabled(true);
  });
}
