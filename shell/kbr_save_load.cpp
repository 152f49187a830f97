#include "shell/kbr_save_load.h"

#include "platform/application.h"
#include "platform/engine.h"
#include "platform/held_files.h"
#include "platform/log.h"
#include "platform/storage.h"
#include "platform/utf8_text.h"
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

Storage::FileRead Read(const std::string& path) {
  return Storage::ReadRegularFile(path, Storage::kDataFileLimit);
}

std::string HashOf(const SaveData& record) {
  SaveData hashRecord(record.RemoveAds, record.Level, record.Coins, record.Players, record.UseAudio,
                      record.VideoAdCount);
  return Kbr_SaveLoad::HashGenerator(save_json::Write(hashRecord));
}

// A text that reads as a record whose hash holds: what the game itself wrote.
bool IsGoodSave(const std::string& text, SaveData* out = nullptr) {
  SaveData record;
  std::string error;
  if (!save_json::Read(text, record, error)) return false;
  if (HashOf(record) != record.hashOfSaveData) return false;
  if (out) *out = std::move(record);
  return true;
}

// The last good save, when the backup is one.
struct Backup {
  bool good = false;
  std::string text;
  SaveData record;
};
Backup ReadBackup() {
  Backup b;
  Storage::FileRead read = Read(Kbr_SaveLoad::GetBackupPath());
  if (read.ok() && IsGoodSave(read.text, &b.record)) {
    b.good = true;
    b.text = std::move(read.text);
  }
  return b;
}

std::string LastGoodSave() {
  return "the last good save " + Kbr_SaveLoad::GetBackupPath();
}

bool Held() {
  return engine::IsHeldFile(Kbr_SaveLoad::GetSavePath());
}

// The save file is left alone for the rest of the run; play goes on from the backup.
void Hold(const std::string& why, Backup backup) {
  *SaveData::Instance = backup.good ? std::move(backup.record) : SaveData();
  engine::Engine::Current().GetService<engine::HeldFiles>().Hold(
      Kbr_SaveLoad::GetSavePath(), why, backup.good ? LastGoodSave() : "a new game");
}

// Puts the last good save in place of the save file in one rename: at no moment is there
// no save file to start from.
void Restore(Backup backup, const std::string& warning) {
  const std::string path = Kbr_SaveLoad::GetSavePath();
  std::string error;
  if (!Storage::ReplaceFile(path, backup.text, &error))
    Debug::LogError("Could not put " + LastGoodSave() + " back in place of " + path + ": " + error);
  *SaveData::Instance = std::move(backup.record);
  Debug::LogWarning(warning);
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
  Backup backup = ReadBackup();
  std::string error;
  if (!Storage::ReplaceFile(corrupt, text, &error)) {
    // Without a copy the damaged file is the only trace of what it held: it stays.
    Hold("damaged (" + why + ") and no copy of it could be kept: " + error, std::move(backup));
    return;
  }
  if (backup.good) {
    Restore(std::move(backup), "Save file " + path + " is damaged (" + why + "); kept it as " +
                                   corrupt + " and restored " + LastGoodSave());
    return;
  }
  Debug::LogWarning("Save file " + path + " is damaged (" + why + "); kept it as " + corrupt +
                    " (no good save in " + Kbr_SaveLoad::GetBackupPath() + ")");
  // The backup is not touched: it is no good save, but it may be one nobody can read yet.
  SaveData::Instance = std::make_unique<SaveData>();
  Kbr_SaveLoad::SaveProgress();
  Debug::LogWarning(kModifiedWarning);
}

void CapUserName(SaveData& record) {
  std::string capped = engine::Utf8::Prefix(record.userName, SaveData::kUserNameLimit);
  if (capped.size() == record.userName.size()) return;
  record.userName = std::move(capped);
  Debug::LogWarning("The player name in " + Kbr_SaveLoad::GetSavePath() + " is longer than " +
                    std::to_string(SaveData::kUserNameLimit) + " characters; cut to \"" +
                    record.userName + "\"");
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
  if (Held()) return;  // said once when it was held
  const std::string path = GetSavePath();
  // Only a file that verifies becomes the backup, so the backup is always a good save.
  Storage::FileRead current = Read(path);
  if (current.ok() && IsGoodSave(current.text)) {
    Storage::FileRead kept = Read(GetBackupPath());
    std::string error;
    if (!(kept.ok() && kept.text == current.text) &&
        !Storage::ReplaceFile(GetBackupPath(), current.text, &error))
      Debug::LogWarning("Could not keep " + path + " as " + GetBackupPath() + ": " + error);
  }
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
  // A held file stays held: the record in memory is the game's only copy (a reset included).
  if (Held()) return;
  Storage::FileRead read = Read(path);
  switch (read.status) {
    case Storage::ReadStatus::Ok:
      break;
    case Storage::ReadStatus::Missing: {
      Backup backup = ReadBackup();
      if (backup.good) {
        Restore(std::move(backup), "Save file " + path + " is missing; restored " + LastGoodSave());
        CapUserName(record);
        Debug::Log("Game Load Successful --> " + path);
        return;
      }
      Debug::Log("New Game Creation Successful --> " + path);
      SaveProgress();
      return;
    }
    default:
      Hold(read.why, ReadBackup());
      CapUserName(record);
      return;
  }
  std::string why;
  if (!save_json::Read(read.text, record, why)) {
    RecoverDamaged(read.text, why);
  } else if (HashGenerator(SaveObjectJSON()) != record.hashOfSaveData) {
    ResetToDefaults();
  }
  CapUserName(*SaveData::Instance);
  Debug::Log("Game Load Successful --> " + path);
}

void Kbr_SaveLoad::DeleteProgress() {
  if (Held()) return;
  // The backup goes too, so a damaged file after a reset cannot bring the old progress back;
  // and first, so a crash between the two removals leaves the old save whole, not the backup
  // alone for the next start to restore.
  for (const std::string& path : {GetBackupPath(), GetSavePath()})
    if (Storage::Exists(path)) Storage::DeleteFile(path);
}
