// The text of settings.json: one flat JSON object of integers, floats and strings.
//
// Reading keeps every value that can be used and names the ones that cannot, so one bad
// value costs that value alone: an integer beyond 32 bits is clamped to the limit, a float
// beyond the float range, a value of another JSON type, or (in text that is no longer one
// JSON object) a line that cannot be read is dropped.
#pragma once

#include <map>
#include <string>
#include <variant>
#include <vector>

namespace engine {

using SettingValue = std::variant<int, float, std::string>;
using SettingValues = std::map<std::string, SettingValue>;

struct SettingsText {
  SettingValues values;              // every value that could be used
  std::vector<std::string> bad;      // keys whose values could not
  std::vector<std::string> clamped;  // integers brought into the 32-bit range
  bool whole = true;                 // the text is one JSON object; else values are what lines held
  std::string why;                   // the first problem, for messages
  // A file that reads exactly as it stands: the only kind kept as the last good copy.
  bool clean() const { return whole && bad.empty(); }
};

SettingsText ReadSettingsText(const std::string& text);
// Indented text of the values. Text that is not UTF-8 is written with U+FFFD in place of its
// bad bytes, and `replaced` says so.
std::string WriteSettingsText(const SettingValues& values, bool* replaced);

}  // namespace engine
