#include "platform/settings_file.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <sstream>

#include "platform/json.h"

namespace engine {

namespace {

constexpr int64_t kIntMin = std::numeric_limits<int>::min();
constexpr int64_t kIntMax = std::numeric_limits<int>::max();

// Reads a flat object straight from the parser's events, where the text of each number is
// still at hand: an integer too long for 64 bits reaches the parser as a float, and only its
// text tells that it was written as an integer.
class FlatObjectReader {
 public:
  using Number = Json::number_integer_t;
  using Unsigned = Json::number_unsigned_t;
  using Float = Json::number_float_t;
  using String = Json::string_t;
  using Binary = Json::binary_t;

  explicit FlatObjectReader(SettingsText& out) : out_(out) {}

  bool null() { return Bad("null"); }
  bool boolean(bool) { return Bad("a boolean"); }
  bool number_integer(Number v) { return Int(v); }
  bool number_unsigned(Unsigned v) { return Int(v > Unsigned(kIntMax) ? kIntMax + 1 : int64_t(v)); }
  bool number_float(Float v, const String& text) {
    if (text.find_first_of(".eE") == String::npos) return Int(v < 0 ? kIntMin - 1 : kIntMax + 1);
    if (depth_ == 1 && (!std::isfinite(v) || std::fabs(v) > std::numeric_limits<float>::max()))
      return Bad("beyond the float range");
    return Value(static_cast<float>(v));
  }
  bool string(String& v) { return Value(std::move(v)); }
  bool binary(Binary&) { return Bad("binary"); }
  bool start_object(std::size_t) {
    if (depth_ == 0) {
      ++depth_;
      return true;
    }
    Bad("an object");
    ++depth_;
    return true;
  }
  bool end_object() {
    --depth_;
    return true;
  }
  bool start_array(std::size_t) {
    if (depth_ == 0) return NotAnObject();
    Bad("an array");
    ++depth_;
    return true;
  }
  bool end_array() {
    --depth_;
    return true;
  }
  bool key(String& k) {
    if (depth_ == 1) key_ = k;
    return true;
  }
  bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) {
    failed_ = true;
    return false;
  }
  bool failed() const { return failed_; }

 private:
  bool NotAnObject() {
    failed_ = true;
    return false;
  }
  bool Int(int64_t v) {
    if (v < kIntMin || v > kIntMax) {
      if (depth_ == 1) out_.clamped.push_back(key_);
      v = v < kIntMin ? kIntMin : kIntMax;
    }
    return Value(static_cast<int>(v));
  }
  bool Value(SettingValue v) {
    if (depth_ == 0) return NotAnObject();
    if (depth_ == 1) out_.values[key_] = std::move(v);
    return true;  // inside a nested value, which already counted as bad
  }
  bool Bad(const char* what) {
    if (depth_ == 0) return NotAnObject();
    if (depth_ == 1) {
      out_.values.erase(key_);
      out_.bad.push_back(key_);
      if (out_.why.empty()) out_.why = "\"" + key_ + "\" is " + what;
    }
    return true;
  }

  SettingsText& out_;
  int depth_ = 0;
  std::string key_;
  bool failed_ = false;
};

}  // namespace

SettingsText ReadSettingsText(const std::string& text) {
  SettingsText out;
  {
    FlatObjectReader reader(out);
    if (Json::sax_parse(text, &reader) && !reader.failed()) return out;
  }
  // Not one JSON object any more (cut short, a bad byte, a stray edit): keep what each line,
  // read on its own, still says. The store writes one key a line.
  out = SettingsText{};
  out.whole = false;
  out.why = "not a readable JSON object";
  std::istringstream lines(text);
  std::string line;
  while (std::getline(lines, line)) {
    size_t first = line.find_first_not_of(" \t\r");
    if (first == std::string::npos || line[first] != '"') continue;
    size_t last = line.find_last_not_of(" \t\r,");
    SettingsText one;
    FlatObjectReader reader(one);
    if (!Json::sax_parse("{" + line.substr(first, last + 1 - first) + "}", &reader) ||
        reader.failed())
      continue;
    for (auto& [k, v] : one.values) out.values[k] = std::move(v);
    out.clamped.insert(out.clamped.end(), one.clamped.begin(), one.clamped.end());
    out.bad.insert(out.bad.end(), one.bad.begin(), one.bad.end());
  }
  return out;
}

std::string WriteSettingsText(const SettingValues& values, bool* replaced) {
  Json j = Json::object();
  for (auto& [key, v] : values) std::visit([&](auto&& x) { j[key] = x; }, v);
  return WriteJson(j, 2, replaced) + "\n";
}

}  // namespace engine
