// An event facade that accepts events and records nothing (career and store events).
#pragma once

#include <string>

class LogEvents {
 public:
  static LogEvents& Instance();
  void Event(const std::string& SceneName, const std::string& Identifier, const std::string& value);
};
