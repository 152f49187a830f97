#include "shell/kbr_save_load.h"

#include "platform/application.h"
#include "platform/log.h"
#include "platform/storage.h"
#include "shell/save_data.h"
#include "shell/save_data_json.h"

namespace {

using engine::Debug;
namespace Storage = engine::Storage;

constexpr const char* kModifiedWarning =
    "Save file modification detected, Resetting your progress !";

SaveData& Current() {
  if (!SaveData::Instance) SaveData::Instance = std::make_unique<SaveData>();
  return *SaveData::Instance;
}

std::string HashOf(const SaveData& record) {
  SaveData hashRecord(record.RemoveAds, record.Level, record.Coins, record.Players, record.UseAudio,
                      record.VideoAdCount);
  return Kbr_SaveLoad::HashGenerator(save_json::Write(hashRecord));
}

// A file that reads as a record whose hash holds: what the game itself wrote.
bool IsGoodSave(const std::optional<std::string>& text, SaveData* out = nullptr) {
  if (!text) return false;
  SaveData record;
  std::string error;
  if (!save_json::Read(*text, record, error)) return false;
  if (HashOf(record) != record.hashOfSaveData) return false;
  if (out) *out = std::move(record);
  return true;
}

void ResetToDefaults() {
  SaveData::Instance = std::make_unique<SaveData>();
  Kbr_SaveLoad::DeleteProgress();
  Kbr_SaveLoad::SaveProgress();
  Debug::LogWarning(kModifiedWarning);
}

// A file that cannot be read as a record is damage, not an edit: it is kept aside, and the
// last good save takes its place when there is one.
void RecoverDamaged(const std::string& text, const std::string& why) {
  const std::string path = Kbr_SaveLoad::GetSavePath();
  const std::string corrupt = Kbr_SaveLoad::GetCorruptPath();
  const std::string backup = Kbr_SaveLoad::GetBackupPath();
  std::string error;
  if (!Storage::ReplaceFile(corrupt, text, &error)) {
    // Without a copy the damaged file stays where it is; play goes on from the defaults.
    Debug::LogError("Save file " + path + " is damaged (" + why + ") and could not be kept as " +
                    corrupt + ": " + error);
    SaveData::Instance = std::make_unique<SaveData>();
    return;
  }
  Storage::DeleteFile(path);

  SaveData restored;
  if (IsGoodSave(Storage::ReadFile(backup), &restored)) {
    *SaveData::Instance = std::move(restored);
    Debug::LogWarning("Save file " + path + " is damaged (" + why + "); kept it as " + corrupt +
                      " and restored the last good save " + backup);
    Kbr_SaveLoad::SaveProgress();
    return;
  }
  Debug::LogWarning("Save file " + path + " is damaged (" + why + "); kept it as " + corrupt +
                    " (no good save in " + backup + ")");
  ResetToDefaults();
}

}  // namespace

std::string Kbr_SaveLoad::GetSavePath() {
  return (std::filesystem::path(engine::Application::persistentDataPath()) / "SavedGame.json")
      .string();
}
std::string Kbr_SaveLoad::GetBackupPath() {
  return GetSavePath() + ".bak";
}
std::string Kbr_SaveLoad::GetCorruptPath() {
  return GetSavePath() + ".corrupt";
}

std::string Kbr_SaveLoad::SaveObjectJSON() {
  return save_json::Write(SaveData::SaveObjectCreator());
}

std::string Kbr_SaveLoad::HashGenerator(const std::string& saveContent) {
  return Storage::Sha256Hex(saveContent);
}

void Kbr_SaveLoad::SaveProgress() {
  SaveData& record = Current();
  record.hashOfSaveData = HashGenerator(SaveObjectJSON());
  const std::string path = GetSavePath();
  // Only a file that verifies becomes the backup, so the backup is always a good save.
  if (Storage::Exists(path) && IsGoodSave(Storage::ReadFile(path)) &&
      !Storage::CopyFile(path, GetBackupPath()))
    Debug::LogWarning("Could not keep " + path + " as " + GetBackupPath());
  bool replaced = false;
  std::string text = save_json::Write(record, &replaced);
  if (replaced)
    Debug::LogWarning(
        "Progress holds text that is not valid UTF-8; saved it with the bad bytes replaced");
  std::string error;
  if (!Storage::ReplaceFile(path, text, &error))
    Debug::LogError("Could not save progress to " + path + ": " + error);
}

void Kbr_SaveLoad::LoadProgress() {
  const std::string path = GetSavePath();
  SaveData& record = Current();
  if (!Storage::Exists(path)) {
    Debug::Log("New Game Creation Successful --> " + path);
    SaveProgress();
    return;
  }
  std::optional<std::string> text = Storage::ReadFile(path);
  std::string why;
  if (!text) {
    Debug::LogError("Could not read the save file " + path + "; progress is kept in memory");
    return;
  }
  if (!save_json::Read(*text, record, why)) {
    RecoverDamaged(*text, why);
  } else if (HashGenerator(SaveObjectJSON()) != record.hashOfSaveData) {
    ResetToDefaults();
  }
  Debug::Log("Game Load Successful --> " + path);
}

void Kbr_SaveLoad::DeleteProgress() {
  // The backup goes too: a damaged file after a reset must not bring the old progress back.
  for (const std::string& path : {GetSavePath(), GetBackupPath()})
    if (Storage::Exists(path)) Storage::DeleteFile(path);
}
