/*
 * Event looks first for a running engine, then for consent, and only then touches the analytics
 * service. Consent is read afresh from the settings rather than kept here, while the notice that
 * events are being dropped is held by the engine.
 */
#include "shell/analytics_bridge.h"

#include "platform/analytics.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/settings.h"
#include "shell/kbr_consent_script.h"

namespace {
// Whether this run has already said that analytics are off.
struct AnalyticsOffNotice : engine::Service {
  // Held as an engine service rather than a static, so a new engine starts with the notice untold.
  bool told = false;
};
}  // namespace

bool AnalyticsBridge::ConsentGiven() {
  return engine::PlayerPrefs::GetInt(Kbr_ConsentScript::kAcceptedKey, 0) != 0;
}

void AnalyticsBridge::Event(const std::string& SceneName, const std::string& Identifier,
                            const std::string& value) {
  // With no engine there are no services to ask for, so the event is dropped silently.
  if (!engine::Engine::HasCurrent()) return;
  engine::Engine& current = engine::Engine::Current();
  if (!ConsentGiven()) {
    auto& notice = current.GetService<AnalyticsOffNotice>();
    if (!notice.told) engine::Debug::Log(kOffMessage);
    notice.told = true;
    return;
  }
  auto& analytics = current.GetService<engine::AnalyticsService>();
  // The property is set before the event is logged, so it already holds the new value by then.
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
