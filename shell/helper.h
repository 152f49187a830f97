// Shared helpers of the menus and the tournament screens: the unlock operations on the
// progress record, and small UI utilities (finding a named descendant, flashing a message,
// a realtime countdown label).
#pragma once

#include <chrono>
#include <functional>
#include <string>

#include "platform/math.h"
#include "platform/routine.h"
#include "platform/scene.h"
#include "platform/ui_widgets.h"

class Helper {
 public:
  using Clock = std::chrono::system_clock;

  // Unlocks; each saves the progress record at the end.
  static void RemoveAds();
  static void UnlockAllLevels(int levels);
  // Clears the lock of every entry of the saved car list (SaveData::Players).
  static void UnlockAllPlayers();
  // RemoveAds, UnlockAllPlayers, then UnlockAllLevels: three saves.
  static void UnlockEverything(int levels);

  // `parent` itself or its first descendant named `name`, depth first, inactive ones
  // included; null when none matches.
  static engine::GameObject* FindChild(engine::GameObject& parent, const std::string& name);
  static engine::GameObject* FindChildByName(engine::GameObject& parent, const std::string& name) {
    return FindChild(parent, name);
  }

  // Shows `msg` in `textClr` (its alpha ignored), fading in over 0.3 s, staying
  // `stayDuration` seconds of game time, then fading out over 0.3 s.
  static void ShowMessage(engine::Text& messageUi, const std::string& msg, engine::Color textClr,
                          float stayDuration);

  // Runs RealtimeCountdown on `instance`. `stringToConcat` holds "{0}" where the remaining
  // time goes ("h:m:s", unpadded).
  static engine::Coroutine StartRealtimeCountdown(engine::Behaviour& instance,
                                                  Clock::time_point countdownStartTime,
                                                  float totalCountdownDurationInMinutes,
                                                  const std::string& stringToConcat,
                                                  engine::Ref<engine::Text> countdownUi,
                                                  std::function<void()> onCountdownEnd);
  // Counts down from the whole minutes less the time since the start, one second per real
  // second; the clock is read once, at the start.
  static engine::Routine RealtimeCountdown(Clock::time_point countdownStartTime,
                                           float totalCountdownDurationInMinutes,
                                           std::string stringToConcat,
                                           engine::Ref<engine::Text> countdownUi,
                                           std::function<void()> onCountdownEnd);

  // "{0}" in `format` replaced by `arg` (every occurrence).
  static std::string Format(const std::string& format, const std::string& arg);
  // The hours (days left out), minutes and seconds of a span: "1:5:9".
  static std::string SpanText(std::chrono::milliseconds span);
};
