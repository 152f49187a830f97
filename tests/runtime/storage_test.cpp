// Files in the data directory and the stored settings.
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <functional>
#include <optional>

#include "platform/analytics.h"
#include "platform/json.h"
#include "platform/settings.h"
#include "platform/storage.h"
#include "support/unusable_files.h"
#include "support/world.h"

namespace {

using namespace engine;

class StorageTest : public testing_support::WorldTest {};

// The failure is set up between two good replaces, so the test sees the state before, during and
// after it. Reads go through value_or(""), which turns a failed read into a plain mismatch instead
// of a throw.
TEST_F(StorageTest, AFailedReplaceLeavesTheOldFileWhole) {
  auto file = dataDir() / "save.json";
  ASSERT_TRUE(Storage::ReplaceFile(file, "old contents"));
  Storage::InjectWriteFailure(3);
  std::string error;
  EXPECT_FALSE(Storage::ReplaceFile(file, "new contents that never land", &error));
  EXPECT_FALSE(error.empty());
  EXPECT_EQ(Storage::ReadFile(file).value_or(""), "old contents");
  // The whole directory is listed, so a stray file of whatever name fails the check.
  for (const auto& entry : std::filesystem::directory_iterator(dataDir()))
    EXPECT_EQ(entry.path().filename(), "save.json") << "no temporary file is left behind";
  // No reset comes before this call: the injected failure must be spent by the one replace it
  // broke.
  EXPECT_TRUE(Storage::ReplaceFile(file, "new"));
  EXPECT_EQ(Storage::ReadFile(file).value_or(""), "new");
}

TEST_F(StorageTest, Sha256IsLowercaseHexOfTheUtf8Bytes) {
  // This is the well-known published SHA-256 test vector for "abc", so the hash is checked against
  // the standard and not against itself.
  EXPECT_EQ(Storage::Sha256Hex("abc"),
            "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
  // Two input bytes still give a 32-byte digest, written as 64 hex digits.
  EXPECT_EQ(Storage::Sha256Hex("\xc3\xa9").size(), 64u);  // "é"
}

TEST_F(StorageTest, DataDirectoryFollowsFlagThenEnvironment) {
  EXPECT_EQ(Storage::ResolveDataDirectory(std::string("flagdir")),
            std::filesystem::path("flagdir"));
  // The last argument lets setenv overwrite a value the machine running the tests may already
  // have.
  setenv("RACER_DATA_DIR", "envdir", 1);
  EXPECT_EQ(Storage::ResolveDataDirectory(std::nullopt), std::filesystem::path("envdir"));
  // Cleared so that the next lookup must be answered from XDG_DATA_HOME. The environment belongs
  // to the whole process, so a value left set would reach later tests too.
  unsetenv("RACER_DATA_DIR");
  setenv("XDG_DATA_HOME", "xdg", 1);
  // XDG_DATA_HOME is a base shared by many programs, so "racer" is added below it, while
  // RACER_DATA_DIR is taken as it stands.
  EXPECT_EQ(Storage::ResolveDataDirectory(std::nullopt), std::filesystem::path("xdg") / "racer");
  unsetenv("XDG_DATA_HOME");
}

TEST_F(StorageTest, SettingsSurviveARestartAndKeepTheirTypes) {
  PlayerPrefs::SetInt("Currency", 250);
  PlayerPrefs::SetFloat("MasterVolume", 0.5f);
  PlayerPrefs::SetString("PlayerName", "Ada");
  // Stored and then deleted before the restart, to show that a deletion reaches the file as well
  // as the values in memory.
  PlayerPrefs::SetInt("Gone", 1);
  PlayerPrefs::DeleteKey("Gone");
  Restart();
  EXPECT_EQ(PlayerPrefs::GetInt("Currency"), 250);
  EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat("MasterVolume"), 0.5f);
  EXPECT_EQ(PlayerPrefs::GetString("PlayerName"), "Ada");
  EXPECT_FALSE(PlayerPrefs::HasKey("Gone"));
  // A key read as the wrong type gives the default, as a missing one does.
  EXPECT_EQ(PlayerPrefs::GetInt("PlayerName", 7), 7);
  // The raw file is read too, since a round trip through PlayerPrefs alone would not show that the
  // integer is a plain JSON number under its own key.
  auto text = Storage::ReadFile(dataDir() / "settings.json");
  ASSERT_TRUE(text);
  EXPECT_EQ(Json::parse(*text)["Currency"], 250);
}

TEST_F(StorageTest, DamagedSettingsFileIsKeptAsideNotLost) {
  // The damaged file has to be in place before the restart, because that is when the settings are
  // loaded.
  ASSERT_TRUE(Storage::ReplaceFile(dataDir() / "settings.json", "{not json"));
  Restart();
  EXPECT_FALSE(PlayerPrefs::HasKey("Currency"));
  // The copy set aside holds the original bytes, so a player's file can still be repaired by hand.
  EXPECT_EQ(Storage::ReadFile(dataDir() / "settings.json.corrupt").value_or(""), "{not json");
  EXPECT_EQ(log_.Count(LogLevel::Warning), 1);
}

// Text a writer cannot write as it stands: bytes that are not UTF-8, as a name cut inside a
// character leaves them. Each bad run is written as one U+FFFD and the rest is kept.
struct WrittenText {
  // Shown by SCOPED_TRACE, to tell which row failed.
  const char* label;
  // Handed to SetString as is.
  std::string bytes;
  // What GetString must return after a restart, so it is also what the file has to hold.
  std::string written;
  // Whether storing the text must log kSettingsNotUtf8.
  bool warned;
};
// In CutInsideACjkCharacter, E8 B5 9B is a whole three-byte character and E6 88 the first two
// bytes of another, so the pair becomes one U+FFFD, not two. The literal in NeverValidByte is
// split because a hex escape takes as many hex digits as follow it, and the B of Bob is one.
const WrittenText kWrittenTexts[] = {
    {"Valid", "Zoë Ünal", "Zoë Ünal", false},
    {"CutAfterALeadByte", "aaa\xC3", "aaa\uFFFD", true},
    {"CutInsideACjkCharacter", "\xE8\xB5\x9B\xE6\x88", "\xE8\xB5\x9B\uFFFD", true},
    {"NeverValidByte",
     "\xFF"
     "Bob",
     "\uFFFD"
     "Bob",
     true},
    {"StrayContinuationByte", "Zo\xC3\xAB\x80!", "Zo\xC3\xAB\uFFFD!", true},
};

// Has to follow the wording the store logs; if the two differ, the rows that expect a warning
// fail.
constexpr const char* kSettingsNotUtf8 =
    "Stored settings hold text that is not valid UTF-8; wrote it with the bad bytes replaced";

// The store writes through: a value it cannot write must not stop the write (or the game).
TEST_F(StorageTest, SettingsHoldingTextThatIsNotUtf8AreWrittenAndReload) {
  for (const WrittenText& c : kWrittenTexts) {
    SCOPED_TRACE(c.label);
    // The log is shared by all rows, so a warning from an earlier row would otherwise count for
    // this one.
    log_.Clear();
    PlayerPrefs::SetInt("Currency", 250);
    PlayerPrefs::SetString("PlayerName", c.bytes);
    // Checked before the restart: the warning comes from the write that SetString itself sets off.
    EXPECT_EQ(log_.Contains(kSettingsNotUtf8, LogLevel::Warning), c.warned);
    Restart();
    EXPECT_EQ(PlayerPrefs::GetString("PlayerName"), c.written);
    // A neighbouring value must come through as well, so one bad string does not cost the player
    // the other settings.
    EXPECT_EQ(PlayerPrefs::GetInt("Currency"), 250);
    // The replaced text must leave valid JSON behind, or loading would set the file aside as
    // damaged.
    EXPECT_FALSE(Storage::Exists(dataDir() / "settings.json.corrupt"));
    PlayerPrefs::DeleteAll();
  }
}

namespace fs = std::filesystem;
namespace ts = testing_support;

// Reading only what can be read whole, at once: a FIFO, a device or an endless file is
// refused with a reason, and never waited on or read until memory runs out.
struct ReadCase {
  const char* name;
  // Puts the thing to be read at the given path. A std::function takes both the shared helpers and
  // the lambdas written in the table.
  std::function<void(const fs::path&)> make;
  Storage::ReadStatus status;
  const char* why;  // part of the reason given
};

TEST_F(StorageTest, OnlyRegularFilesWithinTheCapAreRead) {
  // The two rows at the cap pin it as inclusive: kDataFileLimit bytes are read, one byte more is
  // TooBig. Unreadable and ReadError write a good file first, so the failure comes from the access
  // and not from the contents.
  const ReadCase cases[] = {
      {"Missing", [](const fs::path&) {}, Storage::ReadStatus::Missing, "no such file"},
      {"Directory", ts::MakeDirectoryAt, Storage::ReadStatus::NotRegular, "a directory"},
      {"Fifo", ts::MakeFifoAt, Storage::ReadStatus::NotRegular, "not a regular file"},
      {"LinkToDevZero", ts::LinkToDevZero, Storage::ReadStatus::NotRegular, "not a regular file"},
      {"OneByteOverTheCap",
       [](const fs::path& p) { ts::WriteBytes(p, std::string(Storage::kDataFileLimit + 1, 'x')); },
       Storage::ReadStatus::TooBig, "larger than 1 MiB"},
      {"AtTheCap",
       [](const fs::path& p) { ts::WriteBytes(p, std::string(Storage::kDataFileLimit, 'x')); },
       Storage::ReadStatus::Ok, ""},
      {"Unreadable",
       [](const fs::path& p) {
         ts::WriteBytes(p, "{}");
         ts::MakeUnreadable(p);
       },
       Storage::ReadStatus::Failed, "cannot be read: Permission denied"},
      {"ReadError",
       [](const fs::path& p) {
         ts::WriteBytes(p, "{}");
         ts::InjectReadError(p);
       },
       Storage::ReadStatus::Failed, "cannot be read: Input/output error"},
  };
  for (const ReadCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Each row has a path of its own, so what one row makes cannot disturb the next.
    const fs::path file = dataDir() / c.name;
    c.make(file);
    Storage::FileRead r = Storage::ReadRegularFile(file, Storage::kDataFileLimit);
    EXPECT_EQ(r.status, c.status);
    EXPECT_NE(r.why.find(c.why), std::string::npos) << r.why;
    // AtTheCap is the one row that reads successfully, which is why the expected size is the cap
    // itself.
    if (r.ok()) {
      EXPECT_EQ(r.text.size(), Storage::kDataFileLimit);
    } else {
      EXPECT_TRUE(r.text.empty());
    }
    // ReadFile must agree with ReadRegularFile, but folds every refusal into an empty optional
    // without the reason.
    EXPECT_EQ(Storage::ReadFile(file, Storage::kDataFileLimit).has_value(), r.ok());
    // Has to come after both reads, as it undoes what the Unreadable row set up.
    ts::MakeReadableAgain(file);
  }
}

TEST_F(StorageTest, AFailedRenameReportsItsOwnError) {
  const fs::path file = dataDir() / "save.json";
  ts::MakeDirectoryAt(file);  // not empty: no rename can replace it
  std::string error;
  EXPECT_FALSE(Storage::ReplaceFile(file, "text", &error));
  EXPECT_NE(error.find("Is a directory"), std::string::npos) << error;
  // "Success" is the system's text for error number 0. Finding it would mean the rename's error
  // was lost before the message was built, for instance during the clean-up of the temporary file.
  EXPECT_EQ(error.find("Success"), std::string::npos) << error;
  EXPECT_EQ(ts::Describe(file), "a directory");
  for (const auto& entry : fs::directory_iterator(dataDir()))
    EXPECT_EQ(entry.path().filename(), "save.json") << "no temporary file is left behind";
}

// A second writer of the same file that starts while the first is half way: each writes its
// own temporary file, so both land whole, one after the other.
TEST_F(StorageTest, TwoWritersOfOneFileEachLandWhole) {
  const fs::path file = dataDir() / "settings.json";
  // The lengths differ widely, so a mix of the two writes could not pass for either one.
  const std::string first(5000, 'a'), second = "b";
  bool secondWrote = false, secondOk = false;
  // ReplaceFile calls the hook at named steps. At the first "written" the hook runs a complete
  // second replace, which stands in for another writer without needing a thread.
  Storage::SetStepHook([&](std::string_view step) {
    if (step != "written" || secondWrote) return;
    // Set before the nested call, because that call reaches "written" too and enters this hook
    // again; setting it afterwards would recurse without end.
    secondWrote = true;
    secondOk = Storage::ReplaceFile(file, second);
  });
  std::string error;
  bool firstOk = Storage::ReplaceFile(file, first, &error);
  // The hook refers to locals of this test, so it must be gone before they are.
  Storage::SetStepHook(nullptr);
  EXPECT_TRUE(firstOk) << error;
  EXPECT_TRUE(secondOk);
  // The order is: the first writer fills its temporary file, the second writes and renames "b"
  // into place, then the first renames its 5000 letters over that.
  EXPECT_EQ(Storage::ReadFile(file), first) << "the last rename wins, whole";
  for (const auto& entry : fs::directory_iterator(dataDir()))
    EXPECT_EQ(entry.path().filename(), "settings.json") << "no temporary file is left behind";
}

TEST_F(StorageTest, LeftoverTemporariesOfKilledWritersAreRemovedAndNothingElse) {
  struct Entry {
    const char* name;
    bool leftover;
  };
  // A leftover is named after its target with two numbers and .tmp added, as in
  // settings.json.17-12.tmp. Ending in .tmp is not enough: notes.tmp has no numbers and
  // settings.json.x-1.tmp has a letter where the first number belongs, so both stay.
  const Entry entries[] = {
      {"SavedGame.json.4242-0.tmp", true},
      {"settings.json.17-12.tmp", true},
      {"SavedGame.json", false},
      {"SavedGame.json.bak", false},
      {"notes.tmp", false},
      {"settings.json.x-1.tmp", false},
      {"analytics.jsonl", false},
  };
  for (const Entry& e : entries) ts::WriteBytes(dataDir() / e.name, "x");
  Storage::RemoveLeftoverTemporaries(dataDir());
  for (const Entry& e : entries)
    EXPECT_EQ(Storage::Exists(dataDir() / e.name), !e.leftover) << e.name;
}

TEST_F(StorageTest, AWriteIsTriedWithoutLeavingAnythingBehind) {
  ts::WriteBytes(dataDir() / "file", "kept");
  fs::create_directory(dataDir() / "dir");
  struct Case {
    fs::path path;
    bool ok;
  };
  // The nested path is accepted though its parent directories do not exist yet. The last two rows
  // fail because a directory stands at the target, or a plain file stands where a parent directory
  // is needed.
  const Case cases[] = {
      {dataDir() / "summary.json", true},
      {dataDir() / "new" / "nested" / "summary.json", true},
      {dataDir() / "file", true},
      {dataDir() / "dir", false},
      {dataDir() / "file" / "summary.json", false},
  };
  for (const Case& c : cases) {
    std::string error;
    EXPECT_EQ(Storage::CanReplace(c.path, &error), c.ok) << c.path << ": " << error;
    // The message is filled exactly when the answer is no.
    EXPECT_EQ(error.empty(), c.ok) << c.path;
  }
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(dataDir()))
    names.push_back(entry.path().filename().string());
  // A directory is listed in no set order, so the names are sorted before they are compared.
  std::sort(names.begin(), names.end());
  // "new" is missing from the list: parents needed for the trial must not stay behind either.
  EXPECT_EQ(names, (std::vector<std::string>{"dir", "file"}));
  // Trying an existing file must neither empty it nor change it.
  EXPECT_EQ(Storage::ReadFile(dataDir() / "file"), "kept");
}

// A line cut short by a crash stays one bad line: the next event starts a line of its own.
TEST_F(StorageTest, AnalyticsAfterACutLineStartAFreshLine) {
  struct Case {
    const char* name;
    std::string before;
  };
  const Case cases[] = {
      {"NoFile", ""},
      {"WholeLines", "{\"event\":\"a\"}\n"},
      {"CutShort", "{\"event\":\"a\"}\n{\"event\":\"b\",\"par"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path file = dataDir() / "analytics.jsonl";
    fs::remove(file);
    if (!c.before.empty()) ts::WriteBytes(file, c.before);
    // The engine is not restarted between rows, so the service has to cope with a file that was
    // removed or changed since its last event.
    engine().GetService<AnalyticsService>().LogEvent("menu_visit", "scene", "MainMenu");
    std::string text = Storage::ReadFile(file).value_or("");
    // Searching backwards from position 0 can match only there, which makes this a test for a
    // prefix.
    ASSERT_EQ(text.rfind(c.before, 0), 0u) << "what was there is kept";
    ASSERT_FALSE(text.empty());
    EXPECT_EQ(text.back(), '\n');
    std::string last = text.substr(0, text.size() - 1);
    // Takes what follows the last remaining newline. With no newline left, rfind gives npos, and
    // adding 1 wraps to 0, so the whole text is kept.
    last = last.substr(last.rfind('\n') + 1);
    // With exceptions turned off, a bad line gives a value that is not an object. In CutShort that
    // would happen if the event were glued to the cut line.
    Json event = Json::parse(last, nullptr, false);
    ASSERT_TRUE(event.is_object()) << text;
    EXPECT_EQ(event["event"], "menu_visit");
  }
}

// Numbers in settings.json beyond what the store holds: integers clamp to the 32-bit limits
// (with a warning naming the key), a float beyond the float range is dropped, and the file
// written next holds only values that read back.
struct NumberCase {
  const char* name;
  const char* value;  // as written in the file
  // At most one of asInt and asFloat is set; with neither, the setting must be dropped.
  std::optional<int> asInt;
  std::optional<float> asFloat;
  bool clamped;
};

TEST_F(StorageTest, StoredNumbersBeyondTheirRangeClampOrDrop) {
  // Digits without a point or exponent count as an integer however long they are, so Beyond64Bits
  // clamps, while 1e300 is a float and is dropped. 3.4e38 lies just below the largest float, and
  // 1e400 is too big even for a double.
  const NumberCase cases[] = {
      {"Int", "5000", 5000, std::nullopt, false},
      {"IntMax", "2147483647", INT_MAX, std::nullopt, false},
      {"JustOverIntMax", "2147483648", INT_MAX, std::nullopt, true},
      {"Beyond32Bits", "9999999999", INT_MAX, std::nullopt, true},
      {"NegativeBeyond32Bits", "-9999999999", INT_MIN, std::nullopt, true},
      {"Uint64Max", "18446744073709551615", INT_MAX, std::nullopt, true},
      {"Beyond64Bits", "123456789012345678901234567890", INT_MAX, std::nullopt, true},
      {"NegativeBeyond64Bits", "-123456789012345678901234567890", INT_MIN, std::nullopt, true},
      {"Float", "0.25", std::nullopt, 0.25f, false},
      {"LargestFloat", "3.4e38", std::nullopt, 3.4e38f, false},
      {"FloatBeyondRange", "1e300", std::nullopt, std::nullopt, false},
      {"NegativeFloatBeyondRange", "-1e300", std::nullopt, std::nullopt, false},
      {"FloatBeyondDouble", "1e400", std::nullopt, std::nullopt, false},
  };
  for (const NumberCase& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove(dataDir() / "settings.json.bak");
    ts::WriteBytes(dataDir() / "settings.json",
                   std::string("{\n  \"Other\": \"kept\",\n  \"Value\": ") + c.value + "\n}\n");
    // Loading happens inside Restart, so the log is cleared just before it to catch this row's
    // warning alone.
    log_.Clear();
    Restart();
    EXPECT_EQ(PlayerPrefs::GetString("Other"), "kept");
    // No row expects -7, so it marks a value that is missing or of the other type. "0.25" gives -7
    // here and 0.25 from GetFloat.
    EXPECT_EQ(PlayerPrefs::GetInt("Value", -7), c.asInt.value_or(-7));
    EXPECT_EQ(PlayerPrefs::GetFloat("Value", -7.0f), c.asFloat.value_or(-7.0f));
    EXPECT_EQ(PlayerPrefs::HasKey("Value"), c.asInt || c.asFloat);
    EXPECT_EQ(
        log_.Contains("Stored setting \"Value\" in " + (dataDir() / "settings.json").string() +
                          " is beyond the 32-bit range; clamped to the limit",
                      LogLevel::Warning),
        c.clamped);
    // Storing another key rewrites the file from what was loaded, which shows how clamped and
    // dropped values are saved.
    PlayerPrefs::SetInt("Written", 1);
    Json written = Json::parse(Storage::ReadFile(dataDir() / "settings.json").value_or(""));
    // JSON has no number for infinity, so an oversized float kept in the store could not be
    // written as a number.
    for (auto& [key, v] : written.items()) EXPECT_TRUE(v.is_number() || v.is_string()) << key;
    Restart();
    EXPECT_EQ(PlayerPrefs::GetInt("Value", -7), c.asInt.value_or(-7)) << "and it reads back";
  }
}

}  // namespace

namespace {

TEST(FreshDataDirectoryTest, FirstAnalyticsEventAndLogLineAreKeptWhenTheDirectoryIsNew) {
  testing_support::TempDir parent;
  // Neither "new" nor "racer" exists yet, so the engine or the first writers have to create both
  // levels.
  auto dir = parent.path() / "new" / "racer";
  engine::EngineOptions o;
  o.dataDirectory = dir;
  engine::Engine e(o);
  // The sink is process-wide and outlives the engine unless removed, so its id is kept for
  // RemoveSink below.
  int sink = engine::Debug::AddSink(engine::FileLogSink((dir / "racer.log").string()));
  engine::Debug::Log("first line");
  e.GetService<engine::AnalyticsService>().LogEvent("endless_mode_started", "endless_mode_started",
                                                    "x");
  engine::Debug::RemoveSink(sink);
  EXPECT_NE(
      engine::Storage::ReadFile(dir / "analytics.jsonl").value_or("").find("endless_mode_started"),
      std::string::npos);
  EXPECT_EQ(engine::Storage::ReadFile(dir / "racer.log").value_or(""), "first line\n");
}

}  // namespace
