/*
 * Tests the save file from its first creation through edits, damage, failed writes and reset. Most
 * tests follow one path: LoadFresh fills SaveData::Instance, SaveProgress writes it with a hash,
 * the test alters the file on disk, and after RestartGame another LoadFresh shows what the game
 * makes of it. A readable file with a wrong hash is reset to defaults, while one that cannot be
 * read as a record is set aside and replaced from the backup if that verifies. SaveData::Instance
 * is static and shared, so tests that run without a restart clear it themselves.
 */
#include <gtest/gtest.h>

#include <functional>

#include "shell_fixture.h"

using engine::Json;
using engine::LogLevel;
using shell_testing::IsLowerHex64;
using shell_testing::kModified;

namespace {

class SaveFileTest : public shell_testing::ShellTest {};

TEST_F(SaveFileTest, FreshInstallCreatesDefaultsUnderAValidHash) {
  LoadFresh();
  EXPECT_TRUE(log_.Contains("New Game Creation Successful --> " + Kbr_SaveLoad::GetSavePath()));
  EXPECT_EQ(Kbr_SaveLoad::GetSavePath(), (dataDir() / "SavedGame.json").string());

  Json j = SaveJson();
  std::vector<std::string> keys;
  for (auto& [k, v] : j.items()) keys.push_back(k);
  // Vectors compare in order, so moving a field within the written record fails here as well as
  // adding or dropping one.
  EXPECT_EQ(keys,
            (std::vector<std::string>{
                "avatarPanelShown", "avatarIndex", "userName", "RemoveAds", "UnlockEverything",
                "UnlockCars", "UnlockTracks", "Level", "Coins", "CarControlIndex", "Players",
                "hashOfSaveData", "UseAudio", "VideoAdCount", "Player_Locked", "unlockedLevel"}));
  EXPECT_EQ(j["Level"], 1);
  EXPECT_EQ(j["Coins"], 10000);
  EXPECT_EQ(j["userName"], "Player");
  EXPECT_EQ(j["UseAudio"], true);
  EXPECT_EQ(j["Players"], Json::array());
  EXPECT_EQ(j["Player_Locked"], Json::parse("[false,true,true,true,true,true]"));
  // Sixteen levels, of which only the first is open.
  Json levels = Json::array({true});
  for (int i = 0; i < 15; ++i) levels.push_back(false);
  EXPECT_EQ(j["unlockedLevel"], levels);
  EXPECT_TRUE(IsLowerHex64(j["hashOfSaveData"].get<std::string>()));
  EXPECT_NE(SaveText().find("\n    \"Level\": 1,"), std::string::npos) << "indented text";

  // The hash is that of the hash record, which carries defaults outside the six covered fields.
  SaveData::Instance->userName = "Someone";
  SaveData::Instance->UnlockCars = true;
  // Computed after the two changes in memory, yet equal to the hash already in the file: neither
  // userName nor UnlockCars enters it.
  EXPECT_EQ(j["hashOfSaveData"], Kbr_SaveLoad::HashGenerator(Kbr_SaveLoad::SaveObjectJSON()));
  Json hashRecord = Json::parse(Kbr_SaveLoad::SaveObjectJSON());
  EXPECT_EQ(hashRecord["userName"], "Player");
  EXPECT_EQ(hashRecord["hashOfSaveData"], "");
}

// Standard results for "abc" and for empty input. Another digest would make every file saved
// before the change fail its hash.
TEST_F(SaveFileTest, HashIsSha256OfTheUtf8Text) {
  EXPECT_EQ(Kbr_SaveLoad::HashGenerator("abc"),
            "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
  EXPECT_EQ(Kbr_SaveLoad::HashGenerator(""),
            "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
}

// `edit` changes the parsed save without touching its hash unless the row is about the hash
// itself. `resets` says whether the next start must fall back to defaults, and `check`, which may
// be null, looks at the row's own field afterwards.
struct EditCase {
  const char* name;
  std::function<void(Json&)> edit;
  bool resets;
  std::function<void(const SaveData&)> check;
};

void PrintTo(const EditCase& c, std::ostream* os) {
  *os << c.name;
}

class SaveFileEdits : public SaveFileTest, public ::testing::WithParamInterface<EditCase> {};

TEST_P(SaveFileEdits, NextStartResetsOnlyWhenCoveredFieldsChanged) {
  const EditCase& c = GetParam();
  LoadFresh();
  // Level 4 is the marker: the default is 1, so the value after the restart tells a kept record
  // from a reset one.
  SaveData::Instance->Level = 4;
  SaveData::Instance->Players = {{"Alpha", false}, {"Beta", true}};
  Kbr_SaveLoad::SaveProgress();
  Json j = SaveJson();
  c.edit(j);
  WriteSave(j);

  RestartGame();
  log_.Clear();
  LoadFresh();
  EXPECT_EQ(log_.Contains(kModified, LogLevel::Warning), c.resets);
  EXPECT_TRUE(log_.Contains("Game Load Successful --> " + Kbr_SaveLoad::GetSavePath()));
  const SaveData& r = *SaveData::Instance;
  if (c.resets) {
    EXPECT_EQ(r.Level, 1);
    EXPECT_TRUE(r.Players.empty());
    EXPECT_EQ(SaveJson()["Level"], 1) << "the file is rewritten with the defaults";
  } else {
    EXPECT_EQ(r.Level, 4);
  }
  // A row's nullptr becomes an empty std::function, and calling that would throw.
  if (c.check) c.check(r);
  // Whatever happened, the file on disk now verifies.
  EXPECT_EQ(SaveJson()["hashOfSaveData"],
            Kbr_SaveLoad::HashGenerator(Kbr_SaveLoad::SaveObjectJSON()));
}

// The rows from Level to VideoAdCount each change one of the six fields the hash covers, so all of
// them reset. PlayersLock shows that the cover reaches into the list: only Beta's lock flips. A
// save without its hash counts as changed too. Edits to other fields are accepted as they stand,
// and an absent one keeps its default.
INSTANTIATE_TEST_SUITE_P(
    Table, SaveFileEdits,
    ::testing::Values(
        EditCase{"Untouched", [](Json&) {}, false, nullptr},
        EditCase{"Level", [](Json& j) { j["Level"] = 9; }, true, nullptr},
        EditCase{"RemoveAds", [](Json& j) { j["RemoveAds"] = true; }, true,
                 [](const SaveData& r) { EXPECT_FALSE(r.RemoveAds); }},
        EditCase{"Coins", [](Json& j) { j["Coins"] = 999999; }, true,
                 [](const SaveData& r) { EXPECT_EQ(r.Coins, 10000); }},
        EditCase{"PlayersLock", [](Json& j) { j["Players"][1]["Lock"] = false; }, true, nullptr},
        EditCase{"UseAudio", [](Json& j) { j["UseAudio"] = false; }, true,
                 [](const SaveData& r) { EXPECT_TRUE(r.UseAudio); }},
        EditCase{"VideoAdCount", [](Json& j) { j["VideoAdCount"] = 3; }, true, nullptr},
        EditCase{"MissingHash", [](Json& j) { j.erase("hashOfSaveData"); }, true, nullptr},
        EditCase{"UserName", [](Json& j) { j["userName"] = "Zed"; }, false,
                 [](const SaveData& r) { EXPECT_EQ(r.userName, "Zed"); }},
        EditCase{"UnlockEverything", [](Json& j) { j["UnlockEverything"] = true; }, false,
                 [](const SaveData& r) { EXPECT_TRUE(r.UnlockEverything); }},
        EditCase{"ShorterPlayerLocked",
                 [](Json& j) { j["Player_Locked"] = Json::parse("[false,false,true]"); }, false,
                 [](const SaveData& r) {
                   // The three stored flags replace the six defaults as they are; the list is not
                   // filled up to its usual length.
                   EXPECT_EQ(r.Player_Locked, (std::vector<bool>{false, false, true}));
                 }},
        EditCase{"MissingUncoveredKeyKeepsValue", [](Json& j) { j.erase("unlockedLevel"); }, false,
                 [](const SaveData& r) { EXPECT_EQ(r.unlockedLevel.size(), 16u); }},
        EditCase{"UnknownKeyIgnored",
                 [](Json& j) {
                   j["somethingElse"] = Json::array({1, 2});
                 },
                 false, nullptr}),
    [](const auto& info) { return std::string(info.param.name); });

// `text` is written to the save path as it stands and must later be found byte for byte at the
// corrupt path.
struct DamageCase {
  const char* name;
  std::string text;
};

void PrintTo(const DamageCase& c, std::ostream* os) {
  *os << c.name;
}

class DamagedSaveFile : public SaveFileTest, public ::testing::WithParamInterface<DamageCase> {};

// Two saves are needed: the first puts Level 3 in the save file, the second moves it to the backup
// and writes Level 5. The damaged text then overwrites Level 5, so recovery goes back one save, to
// Level 3.
TEST_P(DamagedSaveFile, IsKeptAsideAndTheLastGoodSaveRestored) {
  const std::string damaged = GetParam().text;
  LoadFresh();
  SaveData::Instance->Level = 3;
  SaveData::Instance->userName = "Kept";
  Kbr_SaveLoad::SaveProgress();
  SaveData::Instance->Level = 5;
  Kbr_SaveLoad::SaveProgress();  // the Level 3 file becomes the backup
  WriteSave(damaged);

  RestartGame();
  log_.Clear();
  LoadFresh();
  EXPECT_EQ(FileText(Kbr_SaveLoad::GetCorruptPath()), damaged);
  EXPECT_EQ(SaveData::Instance->Level, 3);
  EXPECT_EQ(SaveData::Instance->userName, "Kept");
  EXPECT_FALSE(log_.Contains(kModified));
  bool namesBoth = false;
  // One warning must name both paths; two warnings with one path each would not pass.
  for (const auto& line : log_.lines())
    if (line.level == LogLevel::Warning &&
        line.text.find(Kbr_SaveLoad::GetCorruptPath()) != std::string::npos &&
        line.text.find(Kbr_SaveLoad::GetBackupPath()) != std::string::npos)
      namesBoth = true;
  EXPECT_TRUE(namesBoth);
  EXPECT_EQ(SaveJson()["Level"], 3) << "the restored record is saved again";
  EXPECT_TRUE(log_.Contains("Game Load Successful --> " + Kbr_SaveLoad::GetSavePath()));
}

// The damaged text is there before the first load, so no save has been replaced and there is no
// backup. The outcome is the same reset and warning as for a failed hash, but the file is still
// kept aside.
TEST_P(DamagedSaveFile, WithoutAGoodBackupResetsAndStillKeepsTheFile) {
  const std::string damaged = GetParam().text;
  WriteSave(damaged);
  LoadFresh();
  EXPECT_EQ(FileText(Kbr_SaveLoad::GetCorruptPath()), damaged);
  EXPECT_TRUE(log_.Contains(kModified, LogLevel::Warning));
  EXPECT_EQ(SaveData::Instance->Level, 1);
  EXPECT_EQ(SaveJson()["Level"], 1);
}

// The texts fail at different depths: two do not parse, one parses but is no object, and the rest
// are objects with a value of the wrong type or range. 99999999999 does not fit an int and counts
// as damage here; it is not clamped as the coin balance in settings.json is.
INSTANTIATE_TEST_SUITE_P(
    Table, DamagedSaveFile,
    ::testing::Values(DamageCase{"NotJson", "{\n    \"Level\": 2,\n    \"Coi"},
                      DamageCase{"Empty", ""}, DamageCase{"NotAnObject", "[1, 2, 3]"},
                      DamageCase{"LevelAsString", R"({"Level": "7", "hashOfSaveData": "x"})"},
                      DamageCase{"LevelFractional", R"({"Level": 2.5})"},
                      DamageCase{"LevelOutOfRange", R"({"Level": 99999999999})"},
                      DamageCase{"FlagsAsNumbers", R"({"Player_Locked": [0, 1, 1]})"},
                      DamageCase{"PlayerNameNumber", R"({"Players": [{"Name": 3, "Lock": true}]})"},
                      DamageCase{"UseAudioString", R"({"UseAudio": "yes"})"}),
    [](const auto& info) { return std::string(info.param.name); });

// LoadFresh writes the first file and SaveProgress turns it into the backup. Raising its Level to
// 12 leaves the old hash in place, so the backup reads well but does not verify. With the main
// file unreadable as well, defaults are all that is left.
TEST_F(SaveFileTest, ABackupThatFailsItsHashIsNotRestored) {
  LoadFresh();
  Kbr_SaveLoad::SaveProgress();
  Json bak = Json::parse(*FileText(Kbr_SaveLoad::GetBackupPath()));
  bak["Level"] = 12;
  ASSERT_TRUE(engine::Storage::ReplaceFile(Kbr_SaveLoad::GetBackupPath(), bak.dump(4)));
  WriteSave(std::string("not json"));

  RestartGame();
  LoadFresh();
  EXPECT_EQ(SaveData::Instance->Level, 1);
  EXPECT_TRUE(log_.Contains(kModified, LogLevel::Warning));
}

// After each save the backup equals the previous file's exact text, so it is a copy and not a
// record written anew.
TEST_F(SaveFileTest, EverySaveKeepsTheFileItReplacesAsBackup) {
  LoadFresh();
  EXPECT_FALSE(FileText(Kbr_SaveLoad::GetBackupPath())) << "nothing was replaced yet";
  std::string first = SaveText();
  SaveData::Instance->Level = 2;
  Kbr_SaveLoad::SaveProgress();
  EXPECT_EQ(FileText(Kbr_SaveLoad::GetBackupPath()), first);
  std::string second = SaveText();
  SaveData::Instance->Level = 3;
  Kbr_SaveLoad::SaveProgress();
  EXPECT_EQ(FileText(Kbr_SaveLoad::GetBackupPath()), second);

  // An edited file that fails its hash never becomes the backup.
  Json edited = SaveJson();
  // The hash still belongs to Level 3. The save that follows replaces this file, but the backup
  // must stay at Level 2, the last replaced file that verified.
  edited["Level"] = 40;
  WriteSave(edited);
  Kbr_SaveLoad::SaveProgress();
  EXPECT_EQ(FileText(Kbr_SaveLoad::GetBackupPath()), second);
}

TEST_F(SaveFileTest, ACrashDuringASaveLeavesThePreviousFileWhole) {
  LoadFresh();
  // A file that fails its hash is not copied to the backup, so the save's only write is the
  // save file itself, and that is where the failure strikes.
  Json edited = SaveJson();
  edited["Level"] = 2;
  WriteSave(edited);
  std::string before = SaveText();
  SaveData::Instance->Level = 3;
  // Set just before the save, so that no earlier write uses up the failure.
  engine::Storage::InjectWriteFailure(20);
  Kbr_SaveLoad::SaveProgress();
  EXPECT_EQ(SaveText(), before);
  EXPECT_EQ(log_.Count(LogLevel::Error), 1);
}

// Here the file on disk verifies, so the save copies it to the backup first and the failure
// strikes that copy. Losing the copy costs one warning and no error: the old backup stays whole,
// Level 3 is still written, and the restart loads it under a valid hash.
TEST_F(SaveFileTest, ACrashWhileKeepingTheBackupLeavesTheOldBackupWhole) {
  LoadFresh();
  std::string first = SaveText();
  SaveData::Instance->Level = 2;
  Kbr_SaveLoad::SaveProgress();  // backup: the first file
  SaveData::Instance->Level = 3;
  engine::Storage::InjectWriteFailure(20);  // strikes the copy to the backup
  Kbr_SaveLoad::SaveProgress();
  EXPECT_EQ(FileText(Kbr_SaveLoad::GetBackupPath()), first);
  EXPECT_EQ(SaveJson()["Level"], 3) << "the save itself still happens";
  EXPECT_EQ(log_.Count(LogLevel::Warning), 1);

  RestartGame();
  LoadFresh();
  EXPECT_EQ(SaveData::Instance->Level, 3);
  EXPECT_FALSE(log_.Contains(kModified));
}

TEST_F(SaveFileTest, ResetFromTheMenuStartsAFreshFile) {
  LoadFresh();
  SaveData::Instance->Level = 6;
  Kbr_SaveLoad::SaveProgress();
  Kbr_SaveLoad::SaveProgress();  // the level-6 file is now the backup as well
  ASSERT_TRUE(engine::Storage::Exists(Kbr_SaveLoad::GetBackupPath()));

  // With the record in memory gone too, Level 6 could come back only from disk.
  SaveData::Instance.reset();
  Kbr_SaveLoad::DeleteProgress();
  EXPECT_FALSE(engine::Storage::Exists(Kbr_SaveLoad::GetSavePath()));
  EXPECT_FALSE(engine::Storage::Exists(Kbr_SaveLoad::GetBackupPath()));
  Kbr_SaveLoad::DeleteProgress();  // a missing file is no error
  log_.Clear();
  LoadFresh();
  EXPECT_TRUE(log_.Contains("New Game Creation Successful --> " + Kbr_SaveLoad::GetSavePath()));
  EXPECT_EQ(SaveJson()["Level"], 1);
  EXPECT_EQ(log_.Count(LogLevel::Error), 0);

  // The fresh file damaged: nothing of the reset progress comes back.
  WriteSave(std::string("{ not json"));
  // The new file has not replaced another since the reset, so there is no backup to restore and
  // the load ends at Level 1.
  SaveData::Instance.reset();
  LoadFresh();
  EXPECT_EQ(SaveData::Instance->Level, 1);
}

// Text the save cannot write as it stands (bytes that are not UTF-8): each bad run is saved
// as one U+FFFD, and the file still reads back under a hash that holds.
struct SavedText {
  const char* label;
  std::string bytes;
  // Expected both in the file and in memory after the reload.
  std::string saved;
  bool warned;
};
// A bad run gives one replacement, however many bytes it has: in the CJK row E8 B5 9B is a whole
// character, while E6 88 is two bytes of a three-byte one and becomes a single U+FFFD. "\xFF" is
// kept apart from "Bob" because B is a hex digit and would be read as part of the escape.
const SavedText kSavedTexts[] = {
    {"Valid", "Zoë Ünal", "Zoë Ünal", false},
    {"CutAfterALeadByte", "aaaaaaaaaaaaaaa\xC3", "aaaaaaaaaaaaaaa\uFFFD", true},
    {"CutInsideACjkCharacter", "\xE8\xB5\x9B\xE6\x88", "\xE8\xB5\x9B\uFFFD", true},
    {"NeverValidByte", "\xFF" "Bob", "\uFFFD" "Bob", true},
    {"StrayContinuationByte", "Zo\xC3\xAB\x80!", "Zo\xC3\xAB\uFFFD!", true},
};

// Compared with the logged warning, so the wording here has to follow the text the save code logs.
constexpr const char* kSaveNotUtf8 =
    "Progress holds text that is not valid UTF-8; saved it with the bad bytes replaced";

TEST_F(SaveFileTest, TextThatIsNotUtf8IsSavedReplacedAndReloads) {
  for (const SavedText& c : kSavedTexts) {
    SCOPED_TRACE(c.label);
    RestartGame();
    Kbr_SaveLoad::DeleteProgress();
    LoadFresh();
    log_.Clear();
    SaveData::Instance->userName = c.bytes;
    SaveData::Instance->Coins = 1234;  // covered by the hash: a reset would lose it
    // Player names are covered by the hash, unlike userName. The hash must therefore be taken over
    // the replaced text; taken over the raw bytes, it would not match the list read back, and the
    // load would reset the record.
    SaveData::Instance->Players = {{c.bytes, false}};
    Kbr_SaveLoad::SaveProgress();
    EXPECT_EQ(log_.Contains(kSaveNotUtf8, LogLevel::Warning), c.warned);
    EXPECT_EQ(log_.Count(LogLevel::Error), 0);
    EXPECT_EQ(SaveJson()["userName"], c.saved);

    RestartGame();
    LoadFresh();
    EXPECT_FALSE(log_.Contains(kModified));
    EXPECT_FALSE(engine::Storage::Exists(Kbr_SaveLoad::GetCorruptPath()));
    EXPECT_EQ(SaveData::Instance->userName, c.saved);
    EXPECT_EQ(SaveData::Instance->Coins, 1234);
    // Stops the test before the index below when the list came back empty.
    ASSERT_EQ(SaveData::Instance->Players.size(), 1u);
    EXPECT_EQ(SaveData::Instance->Players[0].Name, c.saved);
  }
}

// Runs without the fixture, so it creates the shared record itself and clears it at the end for
// the tests that follow. Every field set here differs from its default, which makes a field copied
// by mistake, or left out, show up.
TEST(SaveDataRecord, HashRecordCarriesOnlyTheSixCoveredFields) {
  SaveData::Instance = std::make_unique<SaveData>();
  SaveData& r = *SaveData::Instance;
  r.userName = "X";
  r.avatarIndex = 3;
  r.UnlockTracks = true;
  r.hashOfSaveData = "abc";
  r.Player_Locked = {false};
  r.RemoveAds = true;
  r.Level = 8;
  r.Coins = 5;
  r.Players = {{"A", false}};
  r.UseAudio = false;
  r.VideoAdCount = 2;
  // Reads the shared instance, not an argument: the six covered fields are taken from it and all
  // others keep the defaults of a new record. The hash field stays empty, so a stored hash never
  // feeds into the next one.
  SaveData h = SaveData::SaveObjectCreator();
  SaveData defaults;
  EXPECT_EQ(h.userName, defaults.userName);
  EXPECT_EQ(h.avatarIndex, 0);
  EXPECT_FALSE(h.UnlockTracks);
  EXPECT_EQ(h.hashOfSaveData, "");
  EXPECT_EQ(h.Player_Locked, defaults.Player_Locked);
  EXPECT_TRUE(h.RemoveAds);
  EXPECT_EQ(h.Level, 8);
  EXPECT_EQ(h.Coins, 5);
  EXPECT_EQ(h.Players, r.Players);
  EXPECT_FALSE(h.UseAudio);
  EXPECT_EQ(h.VideoAdCount, 2);
  SaveData::Instance.reset();
}

}  // namespace
