/*
 * Keeps one best lap per scene as text in the player settings. Offer reads the old lap through
 * Stored and Parse, compares in whole hundredths, and writes the new one through Format.
 */
#include "kits/racing/best_lap_record.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "platform/settings.h"

namespace racing::BestLapRecord {

namespace {
// Equals 599999; one hundredth more would need a third minute digit, which Parse refuses.
constexpr long kMostHundredths = 99L * 6000 + 59 * 100 + 99;

long Hundredths(float seconds) {
  return std::clamp(std::lround(std::max(0.0f, seconds) * 100.0f), 0L, kMostHundredths);
}
}  // namespace

std::string Key(const std::string& sceneName) {
  return "BestTime" + sceneName;
}

std::string Format(float seconds) {
  long h = Hundredths(seconds);
  char buffer[64];
  // 83.456 s rounds to 8346 hundredths and becomes 01:23:46.
  std::snprintf(buffer, sizeof buffer, "%02ld:%02ld:%02ld", h / 6000, h / 100 % 60, h % 100);
  return buffer;
}

std::optional<float> Parse(const std::string& text) {
  if (text.size() != 8 || text[2] != ':' || text[5] != ':') return std::nullopt;
  int field[3];
  for (int i = 0; i < 3; ++i) {
    char a = text[i * 3], b = text[i * 3 + 1];
    // The placeholder "--:--:--" has the right length and colons, and is turned away here.
    if (a < '0' || a > '9' || b < '0' || b > '9') return std::nullopt;
    field[i] = (a - '0') * 10 + (b - '0');
  }
  if (field[1] > 59) return std::nullopt;
  return static_cast<float>(field[0] * 60 + field[1]) + static_cast<float>(field[2]) / 100.0f;
}

std::optional<float> Stored(const std::string& sceneName) {
  return Parse(engine::PlayerPrefs::GetString(Key(sceneName)));
}

bool Offer(const std::string& sceneName, float lap) {
  // Written as a negation so that NaN is refused too.
  if (!(lap > 0)) return false;
  std::optional<float> best = Stored(sceneName);
  if (best && Hundredths(lap) >= Hundredths(*best)) return false;
  engine::PlayerPrefs::SetString(Key(sceneName), Format(lap));
  return true;
}

}  // namespace racing::BestLapRecord
