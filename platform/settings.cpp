#include "platform/settings.h"

#include "platform/engine.h"
#include "platform/json.h"
#include "platform/log.h"
#include "platform/storage.h"

namespace engine {

void SettingsStore::Open(const std::filesystem::path& file) {
  file_ = file;
  values_.clear();
  auto text = Storage::ReadFile(file_);
  if (!text) return;
  Json j = Json::parse(*text, nullptr, false);
  if (j.is_discarded() || !j.is_object()) {
    auto aside = file_;
    aside += ".corrupt";
    Storage::ReplaceFile(aside, *text);
    Debug::LogWarning("Stored settings in " + file_.string() + " are damaged; kept as " +
                      aside.string() + " and starting empty");
    return;
  }
  for (auto& [key, v] : j.items()) {
    if (v.is_number_integer()) values_[key] = v.get<int>();
    else if (v.is_number_float()) values_[key] = v.get<float>();
    else if (v.is_string()) values_[key] = v.get<std::string>();
  }
}

int SettingsStore::GetInt(const std::string& key, int defaultValue) const {
  auto it = values_.find(key);
  if (it == values_.end() || !std::holds_alternative<int>(it->second)) return defaultValue;
  return std::get<int>(it->second);
}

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
  if (values_.erase(key)) Write();
}

void SettingsStore::DeleteAll() {
  values_.clear();
  Write();
}

void SettingsStore::Save() { Write(); }

void SettingsStore::Set(const std::string& key, Value value) {
  auto it = values_.find(key);
  if (it != values_.end() && it->second == value) return;
  values_[key] = std::move(value);
  Write();
}

void SettingsStore::Write() {
  if (file_.empty()) return;
  Json j = Json::object();
  for (auto& [key, v] : values_) {
    std::visit([&](auto&& x) { j[key] = x; }, v);
  }
  bool replaced = false;
  std::string text = WriteJson(j, 2, &replaced) + "\n";
  if (replaced)
    Debug::LogWarning(
        "Stored settings hold text that is not valid UTF-8; wrote it with the bad bytes replaced");
  std::string error;
  if (!Storage::ReplaceFile(file_, text, &error))
    Debug::LogError("Could not write stored settings: " + error);
}

namespace PlayerPrefs {
namespace {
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
