// Saving and loading the progress record as SavedGame.json in the data directory, guarded
// by a SHA-256 hash over the record's covered fields.
//
// Beside the save file live SavedGame.json.bak (the file each save replaced: the last good
// save) and SavedGame.json.corrupt (the latest file that could not be read as a record).
#pragma once

#include <string>

class Kbr_SaveLoad {
 public:
  static std::string GetSavePath();
  static std::string GetBackupPath();
  static std::string GetCorruptPath();
  // Indented JSON of a fresh hash record (SaveData::SaveObjectCreator()).
  static std::string SaveObjectJSON();
  // SHA-256 of the UTF-8 bytes, 64 lowercase hexadecimal digits.
  static std::string HashGenerator(const std::string& saveContent);
  // Hashes the current record and replaces the save file with it.
  static void SaveProgress();
  // Reads and verifies the save file into the current record, or creates the file.
  static void LoadProgress();
  // Deletes the save file when it exists.
  static void DeleteProgress();
};
