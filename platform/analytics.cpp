/*
 * Records analytics events in memory, appends them to a local file of JSON lines when there is a
 * data directory, and gives their count and names to the run summary. LogEvent does its work at
 * once, while dependency checks wait in pending_ until the after-update system answers them. With
 * collection disabled, new events and user properties are dropped, not kept for later.
 */
#include "platform/analytics.h"

#include <filesystem>

#include "platform/json.h"
#include "platform/log.h"
#include "platform/run_summary.h"
#include "platform/storage.h"

namespace engine {

std::string DependencyStatusName(DependencyStatus status) {
  switch (status) {
    case DependencyStatus::Available:
      return "Available";
    case DependencyStatus::UnavailableDisabled:
      return "UnavailableDisabled";
    case DependencyStatus::UnavailableInvalid:
      return "UnavailableInvalid";
    case DependencyStatus::UnavailableMissing:
      return "UnavailableMissing";
    case DependencyStatus::UnavailablePermission:
      return "UnavailablePermission";
    case DependencyStatus::UnavailableUpdating:
      return "UnavailableUpdating";
    case DependencyStatus::UnavailableUpdaterequired:
      return "UnavailableUpdaterequired";
    case DependencyStatus::UnavailableOther:
      return "UnavailableOther";
  }
  return "Unknown";
}

AnalyticsService::AnalyticsService(Engine& engine) : engine_(engine) {
  system_ = engine_.AddSystem(SystemPhase::AfterUpdate, [this] {
    // The queue is emptied before its functions run, so a callback asking for another check adds
    // to a fresh list and is answered in a later pass.
    auto due = std::move(pending_);
    pending_.clear();
    for (auto& fn : due) fn();
  });
  engine_.GetService<RunSummary>().AddSection("analytics", [this] {
    Json names = Json::array();
    for (const AnalyticsEvent& e : events_) names.push_back(e.name);
    return Json{{"count", events_.size()}, {"events", names}};
  });
}

AnalyticsService::~AnalyticsService() {
  // Both registrations capture this and must not outlive the service.
  engine_.RemoveSystem(system_);
  if (auto* summary = engine_.FindService<RunSummary>()) summary->RemoveSection("analytics");
}

void AnalyticsService::CheckAndFixDependenciesAsync(std::function<void(DependencyStatus)> done) {
  pending_.push_back([this, done = std::move(done)] {
    // The status is read on delivery, so a change made after the request is what gets reported.
    if (done) done(dependencyStatus);
  });
}

void AnalyticsService::SetUserProperty(const std::string& name, const std::string& value) {
  if (collectionEnabled_) userProperties_[name] = value;
}

void AnalyticsService::LogEvent(const std::string& name, const std::string& parameterName,
                                const std::string& parameterValue) {
  if (!collectionEnabled_) return;
  AnalyticsEvent e{name, parameterName, parameterValue, engine_.activeSceneName(),
                   engine_.time().unscaledTime};
  events_.push_back(e);
  // Without a data directory the event still counts in memory and in the summary.
  if (engine_.dataDirectory().empty()) return;
  Json line{{"event", e.name},
            {"parameter", e.parameter},
            {"value", e.value},
            {"scene", e.scene},
            {"time", e.time}};
  // One write per line, so a crash can cut at most the last line short; the next append
  // ends such a line first instead of running on from it.
  std::string text = WriteJson(line, -1);
  // The first event of a fresh install can come before anything else made the directory.
  std::error_code ec;
  // Passing ec keeps a failure from throwing; the append below then reports the trouble in the
  // log.
  std::filesystem::create_directories(engine_.dataDirectory(), ec);
  const auto file = engine_.dataDirectory() / "analytics.jsonl";
  std::string error;
  if (!Storage::AppendLine(file, text, &error))
    Debug::LogError("Could not append to " + file.string() + ": " + error);
}

}  // namespace engine
