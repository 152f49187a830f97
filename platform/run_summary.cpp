/*
 * Gathers a run's base figures from the current engine and the log counters, then adds the JSON
 * each registered section callback returns when Build is called.
 */
#include "platform/run_summary.h"

#include "platform/log.h"

namespace engine {

void RunSummary::AddSection(const std::string& key, Section section) {
  // A replaced section keeps its old place in the order.
  for (auto& [k, s] : sections_)
    if (k == key) {
      s = std::move(section);
      return;
    }
  sections_.emplace_back(key, std::move(section));
}

void RunSummary::RemoveSection(const std::string& key) {
  std::erase_if(sections_, [&](const auto& p) { return p.first == key; });
}

Json RunSummary::Build(double wallSeconds) const {
  Engine& e = Engine::Current();
  Json j;
  j["scene"] = e.activeSceneName();
  j["frames"] = e.time().frameCount;
  j["simulatedSeconds"] = e.time().unscaledTime;
  j["wallSeconds"] = wallSeconds;
  j["coins"] = e.settings().GetInt("Currency", 0);
  j["warnings"] = Debug::warningCount();
  j["errors"] = Debug::errorCount();
  // Runs last, so a section keyed "frames" would overwrite the base figure.
  for (auto& [key, section] : sections_) j[key] = section();
  return j;
}

}  // namespace engine
