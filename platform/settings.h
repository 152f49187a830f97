// The stored settings: a key-value store of ints, floats and strings, kept in
// settings.json in the data directory and written through on every change.
#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <variant>

namespace engine {

class SettingsStore {
 public:
  using Value = std::variant<int, float, std::string>;

  SettingsStore() = default;  // in memory only until Open
  // Loads the file when present; a damaged file is kept aside as settings.json.corrupt.
  void Open(const std::filesystem::path& file);

  int GetInt(const std::string& key, int defaultValue = 0) const;
  float GetFloat(const std::string& key, float defaultValue = 0.0f) const;
  std::string GetString(const std::string& key, const std::string& defaultValue = "") const;
  void SetInt(const std::string& key, int value);
  void SetFloat(const std::string& key, float value);
  void SetString(const std::string& key, const std::string& value);
  bool HasKey(const std::string& key) const;
  void DeleteKey(const std::string& key);
  void DeleteAll();
  // Every change is already on disk; Save writes again (after a failed write, say).
  void Save();

  const std::map<std::string, Value>& values() const { return values_; }

 private:
  void Set(const std::string& key, Value value);
  void Write();

  std::filesystem::path file_;
  std::map<std::string, Value> values_;
};

// The game's view of the running engine's store.
namespace PlayerPrefs {
int GetInt(const std::string& key, int defaultValue = 0);
float GetFloat(const std::string& key, float defaultValue = 0.0f);
std::string GetString(const std::string& key, const std::string& defaultValue = "");
void SetInt(const std::string& key, int value);
void SetFloat(const std::string& key, float value);
void SetString(const std::string& key, const std::string& value);
bool HasKey(const std::string& key);
void DeleteKey(const std::string& key);
void DeleteAll();
void Save();
}  // namespace PlayerPrefs

}  // namespace engine
