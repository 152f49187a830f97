// The JSON summary a run writes at exit. Services and game systems add sections.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine.h"
#include "platform/json.h"

namespace engine {

class RunSummary : public Service {
 public:
  using Section = std::function<Json()>;
  // A section under `key`; a later one with the same key replaces it.
  void AddSection(const std::string& key, Section section);
  void RemoveSection(const std::string& key);
  // Base figures, then each section in the order added.
  Json Build(double wallSeconds) const;

 private:
  std::vector<std::pair<std::string, Section>> sections_;
};

// The options this run was started with (the autopilot flag, say), for game code to read.
struct RunContext : Service {
  bool autopilot = false;
  // --ad-server and --ad-location: for this run, over the stored settings.
  std::optional<std::string> adServer, adLocation;
};

}  // namespace engine
