// Analytics: a scene behaviour that readies the analytics service when created, and the
// static call that sends one event.
#pragma once

#include <string>

#include "platform/scene.h"

class AnalyticsBridge : public engine::Behaviour {
 public:
  static constexpr const char* kOffMessage =
      "Analytics are off: the player has not agreed to them on the consent screen";

  // Sets the user property `Identifier` to `value`, then logs the event `SceneName` with one
  // string parameter `Identifier` = `value`. Without the player's consent nothing is recorded,
  // and the first dropped event of the run logs kOffMessage.
  static void Event(const std::string& SceneName, const std::string& Identifier,
                    const std::string& value);
  // The consent screen's "Yes", read from the stored settings at every event, so that
  // accepting later turns analytics on at once. "Not now" stores nothing.
  static bool ConsentGiven();

  void Awake() override;
};
