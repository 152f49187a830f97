/*
 * Keeps the settings in a map in memory and mirrors it to a JSON file. Open fills the map from the
 * file, its backup or both; the getters read just the map, while setters and deletes change it and
 * then call Write. Write refreshes the backup before it replaces the main file. Once held_ is set,
 * Write returns at once, so changes last only in memory until the file is opened again.
 */
#include "platform/settings.h"

#include "platform/engine.h"
#include "platform/log.h"
#include "platform/storage.h"

namespace engine {

namespace {

// A missing, unreadable or damaged copy all give nullopt, so a caller never has to merge from a
// half-good backup.
std::optional<SettingsText> ReadCleanCopy(const std::filesystem::path& file) {
  Storage::FileRead read = Storage::ReadRegularFile(file, Storage::kDataFileLimit);
  if (!read.ok()) return std::nullopt;
  SettingsText text = ReadSettingsText(read.text);
  if (!text.clean()) return std::nullopt;
  return text;
}

void WarnClamped(const std::filesystem::path& file, const std::vector<std::string>& keys) {
  for (const std::string& key : keys)
    Debug::LogWarning("Stored setting \"" + key + "\" in " + file.string() +
                      " is beyond the 32-bit range; clamped to the limit");
}

}  // namespace

std::filesystem::path SettingsStore::backupFile() const {
  // Appending keeps the whole file name, so settings.json becomes settings.json.bak in the same
  // directory.
  auto p = file_;
  p += ".bak";
  return p;
}

std::filesystem::path SettingsStore::corruptFile() const {
  auto p = file_;
  p += ".corrupt";
  return p;
}

void SettingsStore::Open(const std::filesystem::path& file) {
  file_ = file;
  values_.clear();
  // Must be cleared before the cases below, or a store held by an earlier Open could not write its
  // repaired file.
  held_.reset();
  Storage::FileRead main = Storage::ReadRegularFile(file_, Storage::kDataFileLimit);
  std::optional<SettingsText> backup = ReadCleanCopy(backupFile());
  const std::string lastGood = "the last good copy " + backupFile().string();
  switch (main.status) {
    case Storage::ReadStatus::Ok: {
      SettingsText text = ReadSettingsText(main.text);
      // Clamping changes just the map: 3000000000 loads as 2147483647, while the file keeps its
      // old text until the next write.
      WarnClamped(file_, text.clamped);
      if (text.clean()) {
        values_ = std::move(text.values);
        return;
      }
      Repair(main.text, std::move(text), backup);
      return;
    }
    case Storage::ReadStatus::Missing:
      if (!backup) return;  // a fresh install
      values_ = std::move(backup->values);
      Debug::LogWarning("Stored settings " + file_.string() + " are missing; restored " + lastGood);
      // With no main file to copy, KeepLastGood returns early here and the backup stays as it was.
      Write();
      return;
    default:
      if (backup) values_ = std::move(backup->values);
      // The optional still tests true after its values were moved out, so the message names the
      // right source.
      held_ = Held{main.why, backup ? lastGood : "the defaults"};
      return;
  }
}

void SettingsStore::Repair(const std::string& original, SettingsText damaged,
                           const std::optional<SettingsText>& backup) {
  // What the damaged file still says wins; what it lost comes from the last good copy. Text
  // that is no longer one object may have lost any key, a whole object only its bad values.
  SettingValues repaired;
  // In a whole object, a key that is absent was not lost, so only the bad keys are looked up in
  // the backup. With "volume": null in the file and 0.5 in the backup, volume becomes 0.5; without
  // a backup it stays unset and getters return their default.
  if (damaged.whole) {
    repaired = damaged.values;
    if (backup)
      for (const std::string& key : damaged.bad)
        if (auto it = backup->values.find(key); it != backup->values.end())
          repaired[key] = it->second;
  } else {
    // The backup goes in first so that surviving lines override it: backup {a: 1, b: 2} and a
    // surviving b: 3 give {a: 1, b: 3}. A key deleted since the backup was made can return this
    // way.
    if (backup) repaired = backup->values;
    for (auto& [key, v] : damaged.values) repaired[key] = v;
  }
  values_ = std::move(repaired);
  const std::string source =
      backup ? "the last good copy " + backupFile().string() : "the defaults";
  std::string error;
  if (!Storage::ReplaceFile(corruptFile(), original, &error)) {
    // Never replace a damaged file nobody could look at again.
    held_ = Held{"damaged (" + damaged.why + ") and no copy of it could be kept: " + error,
                 "what it still says, with the rest from " + source};
    return;
  }
  Debug::LogWarning("Stored settings in " + file_.string() + " are damaged (" + damaged.why +
                    "); kept them as " + corruptFile().string() + " and took what they lost from " +
                    source);
  // The main file is still the damaged one at this point, so KeepLastGood skips it and the good
  // backup survives.
  Write();
}

int SettingsStore::GetInt(const std::string& key, int defaultValue) const {
  auto it = values_.find(key);
  if (it == values_.end() || !std::holds_alternative<int>(it->second)) return defaultValue;
  return std::get<int>(it->second);
}

// Types are not converted: a number written as 1 in the file loads as an int, so GetFloat returns
// the default for it even though HasKey is true.
float SettingsStore::GetFloat(const std::string& key, float defaultValue) const {
  auto it = values_.find(key);
  if (it == values_.end() || !std::holds_alternative<float>(it->second)) return defaultValue;
  return std::get<float>(it->second);
}

std::string SettingsStore::GetString(const std::string& key, const std::string& defaultValue) const {
  auto it = values_.find(key);
  if (it == values_.end() || !std::holds_alternative<std::string>(it->second)) return defaultValue;
  return std::get<std::string>(it->second);
}

void SettingsStore::SetInt(const std::string& key, int value) { Set(key, value); }
void SettingsStore::SetFloat(const std::string& key, float value) { Set(key, value); }
void SettingsStore::SetString(const std::string& key, const std::string& value) { Set(key, value); }
bool SettingsStore::HasKey(const std::string& key) const { return values_.count(key) != 0; }

void SettingsStore::DeleteKey(const std::string& key) {
  // Deleting an absent key touches no file.
  if (values_.erase(key)) Write();
}

void SettingsStore::DeleteAll() {
  values_.clear();
  Write();
}

void SettingsStore::Save() { Write(); }

void SettingsStore::Set(const std::string& key, Value value) {
  auto it = values_.find(key);
  // The comparison covers the type as well as the value, so changing int 1 to float 1.0 still
  // writes, while setting the same value again costs no disk access.
  if (it != values_.end() && it->second == value) return;
  values_[key] = std::move(value);
  Write();
}

// The file about to be replaced becomes the last good copy, if it reads cleanly.
void SettingsStore::KeepLastGood() {
  Storage::FileRead current = Storage::ReadRegularFile(file_, Storage::kDataFileLimit);
  if (!current.ok() || !ReadSettingsText(current.text).clean()) return;
  Storage::FileRead kept = Storage::ReadRegularFile(backupFile(), Storage::kDataFileLimit);
  // Skips a needless rewrite when the backup already matches, as on repeated saves without a
  // change.
  if (kept.ok() && kept.text == current.text) return;
  std::string error;
  // A failed backup only warns; Write still goes on to replace the main file.
  if (!Storage::ReplaceFile(backupFile(), current.text, &error))
    Debug::LogWarning("Could not keep " + file_.string() + " as " + backupFile().string() + ": " +
                      error);
}

void SettingsStore::Write() {
  // An empty path means Open has not run yet, so the store works in memory only.
  if (file_.empty() || held_) return;
  bool replaced = false;
  std::string text = WriteSettingsText(values_, &replaced);
  if (replaced)
    Debug::LogWarning(
        "Stored settings hold text that is not valid UTF-8; wrote it with the bad bytes replaced");
  // Has to run before ReplaceFile, while the old contents are still on disk: after writing 1, 2
  // and 3 to a key, the file holds 3 and the backup 2.
  KeepLastGood();
  std::string error;
  // On failure the map keeps the new values, so the next change or Save tries again.
  if (!Storage::ReplaceFile(file_, text, &error))
    Debug::LogError("Could not write stored settings: " + error);
}

namespace PlayerPrefs {
namespace {
// Fetched on each call rather than cached, so the functions below follow whichever engine is
// current.
SettingsStore& Store() { return Engine::Current().settings(); }
}  // namespace
int GetInt(const std::string& key, int d) { return Store().GetInt(key, d); }
float GetFloat(const std::string& key, float d) { return Store().GetFloat(key, d); }
std::string GetString(const std::string& key, const std::string& d) { return Store().GetString(key, d); }
void SetInt(const std::string& key, int v) { Store().SetInt(key, v); }
void SetFloat(const std::string& key, float v) { Store().SetFloat(key, v); }
void SetString(const std::string& key, const std::string& v) { Store().SetString(key, v); }
bool HasKey(const std::string& key) { return Store().HasKey(key); }
void DeleteKey(const std::string& key) { Store().DeleteKey(key); }
void DeleteAll() { Store().DeleteAll(); }
void Save() { Store().Save(); }
}  // namespace PlayerPrefs

}  // namespace engine
