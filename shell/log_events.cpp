#include "shell/log_events.h"

LogEvents& LogEvents::Instance() {
  static LogEvents instance;  // holds no state, so tests need no reset
  return instance;
}

void LogEvents::Event(const std::string&, const std::string&, const std::string&) {}
