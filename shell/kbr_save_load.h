// Saving and loading the progress record as SavedGame.json in the data directory, guarded
// by a SHA-256 hash over the record's covered fields.
//
// Beside the save file live SavedGame.json.bak (the last good save: each save first keeps
// the file it replaces there, when that file verifies) and SavedGame.json.corrupt (the
// latest file that could not be read as a record). A good copy is never replaced by a worse
// one:
// - a damaged file (not a record) is kept aside, then the last good save is put in its place
//   by an atomic rename; without a good one, a new game starts;
// - a missing file with a good backup is restored from it;
// - a file that cannot be read at all (or a damaged one no copy could be kept of) is held:
//   left as it is, the game plays on the last good save (or a new game) in memory and saves
//   nothing over either file for the rest of the run, and says so once.
// A file that reads but fails its hash was edited: progress starts over, as the game states.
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
  // Deletes the save file (and its backup) when they exist.
  static void DeleteProgress();
};
