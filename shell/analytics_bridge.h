// Analytics: a scene behaviour that readies the analytics service when created, and the
// static call that sends one event.
#pragma once

#include <string>

#include "platform/scene.h"

class AnalyticsBridge : public engine::Behaviour {
 public:
  // Sets the user property `Identifier` to `value`, then logs the event `SceneName` with one
  // string parameter `Identifier` = `value`.
  static void Event(const std::string& SceneName, const std::string& Identifier,
                    const std::string& value);

  void Awake() override;
};
