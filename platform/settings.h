// The stored settings: a key-value store of ints, floats and strings, kept in
// settings.json in the data directory and written through on every change.
//
// A good copy is never replaced by a worse one. Each write first keeps the file it replaces
// as settings.json.bak when that file reads cleanly (the last good copy). On opening:
// - a file that reads cleanly is used as it stands (integers beyond 32 bits clamped);
// - a damaged one (a bad value, or text that is no longer one JSON object) is kept as
//   settings.json.corrupt, and what it still says is used, with what it lost taken from the
//   last good copy, else left to the defaults; the repaired file then takes its place;
// - a missing one is restored from the last good copy when there is one;
// - one that cannot be read (or a damaged one no copy could be kept of) is held: left as it
//   is, the store runs on the last good copy (or the defaults) in memory and writes nothing.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "platform/settings_file.h"

namespace engine {

class SettingsStore {
 public:
  using Value = SettingValue;

  // Why the file is left alone, and what the store runs on instead.
  struct Held {
    std::string why;
    std::string playingOn;
  };

  SettingsStore() = default;  // in memory only until Open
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

  const SettingValues& values() const { return values_; }
  const std::filesystem::path& file() const { return file_; }
  std::filesystem::path backupFile() const;
  std::filesystem::path corruptFile() const;
  const std::optional<Held>& held() const { return held_; }

 private:
  void Set(const std::string& key, Value value);
  void Write();
  void KeepLastGood();
  void Repair(const std::string& original, SettingsText damaged,
              const std::optional<SettingsText>& backup);

  std::filesystem::path file_;
  SettingValues values_;
  std::optional<Held> held_;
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
