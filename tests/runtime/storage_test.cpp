// Files in the data directory and the stored settings.
#include <gtest/gtest.h>

#include "platform/analytics.h"
#include "platform/json.h"
#include "platform/settings.h"
#include "platform/storage.h"
#include "support/world.h"

namespace {

using namespace engine;

class StorageTest : public testing_support::WorldTest {};

TEST_F(StorageTest, AFailedReplaceLeavesTheOldFileWhole) {
  auto file = dataDir() / "save.json";
  ASSERT_TRUE(Storage::ReplaceFile(file, "old contents"));
  Storage::InjectWriteFailure(3);
  std::string error;
  EXPECT_FALSE(Storage::ReplaceFile(file, "new contents that never land", &error));
  EXPECT_FALSE(error.empty());
  EXPECT_EQ(Storage::ReadFile(file).value_or(""), "old contents");
  EXPECT_FALSE(Storage::Exists(dataDir() / "save.json.tmp"));
  EXPECT_TRUE(Storage::ReplaceFile(file, "new"));
  EXPECT_EQ(Storage::ReadFile(file).value_or(""), "new");
}

TEST_F(StorageTest, Sha256IsLowercaseHexOfTheUtf8Bytes) {
  EXPECT_EQ(Storage::Sha256Hex("abc"), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
  EXPECT_EQ(Storage::Sha256Hex("\xc3\xa9").size(), 64u);  // "é"
}

TEST_F(StorageTest, DataDirectoryFollowsFlagThenEnvironment) {
  EXPECT_EQ(Storage::ResolveDataDirectory(std::string("flagdir")), std::filesystem::path("flagdir"));
  setenv("RACER_DATA_DIR", "envdir", 1);
  EXPECT_EQ(Storage::ResolveDataDirectory(std::nullopt), std::filesystem::path("envdir"));
  unsetenv("RACER_DATA_DIR");
  setenv("XDG_DATA_HOME", "xdg", 1);
  EXPECT_EQ(Storage::ResolveDataDirectory(std::nullopt), std::filesystem::path("xdg") / "racer");
  unsetenv("XDG_DATA_HOME");
}

TEST_F(StorageTest, SettingsSurviveARestartAndKeepTheirTypes) {
  PlayerPrefs::SetInt("Currency", 250);
  PlayerPrefs::SetFloat("MasterVolume", 0.5f);
  PlayerPrefs::SetString("PlayerName", "Ada");
  PlayerPrefs::SetInt("Gone", 1);
  PlayerPrefs::DeleteKey("Gone");
  Restart();
  EXPECT_EQ(PlayerPrefs::GetInt("Currency"), 250);
  EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat("MasterVolume"), 0.5f);
  EXPECT_EQ(PlayerPrefs::GetString("PlayerName"), "Ada");
  EXPECT_FALSE(PlayerPrefs::HasKey("Gone"));
  // A key read as the wrong type gives the default, as a missing one does.
  EXPECT_EQ(PlayerPrefs::GetInt("PlayerName", 7), 7);
  auto text = Storage::ReadFile(dataDir() / "settings.json");
  ASSERT_TRUE(text);
  EXPECT_EQ(Json::parse(*text)["Currency"], 250);
}

TEST_F(StorageTest, DamagedSettingsFileIsKeptAsideNotLost) {
  ASSERT_TRUE(Storage::ReplaceFile(dataDir() / "settings.json", "{not json"));
  Restart();
  EXPECT_FALSE(PlayerPrefs::HasKey("Currency"));
  EXPECT_EQ(Storage::ReadFile(dataDir() / "settings.json.corrupt").value_or(""), "{not json");
  EXPECT_EQ(log_.Count(LogLevel::Warning), 1);
}

// Text a writer cannot write as it stands: bytes that are not UTF-8, as a name cut inside a
// character leaves them. Each bad run is written as one U+FFFD and the rest is kept.
struct WrittenText {
  const char* label;
  std::string bytes;
  std::string written;
  bool warned;
};
const WrittenText kWrittenTexts[] = {
    {"Valid", "Zoë Ünal", "Zoë Ünal", false},
    {"CutAfterALeadByte", "aaa\xC3", "aaa\uFFFD", true},
    {"CutInsideACjkCharacter", "\xE8\xB5\x9B\xE6\x88", "\xE8\xB5\x9B\uFFFD", true},
    {"NeverValidByte", "\xFF" "Bob", "\uFFFD" "Bob", true},
    {"StrayContinuationByte", "Zo\xC3\xAB\x80!", "Zo\xC3\xAB\uFFFD!", true},
};

constexpr const char* kSettingsNotUtf8 =
    "Stored settings hold text that is not valid UTF-8; wrote it with the bad bytes replaced";

// The store writes through: a value it cannot write must not stop the write (or the game).
TEST_F(StorageTest, SettingsHoldingTextThatIsNotUtf8AreWrittenAndReload) {
  for (const WrittenText& c : kWrittenTexts) {
    SCOPED_TRACE(c.label);
    log_.Clear();
    PlayerPrefs::SetInt("Currency", 250);
    PlayerPrefs::SetString("PlayerName", c.bytes);
    EXPECT_EQ(log_.Contains(kSettingsNotUtf8, LogLevel::Warning), c.warned);
    Restart();
    EXPECT_EQ(PlayerPrefs::GetString("PlayerName"), c.written);
    EXPECT_EQ(PlayerPrefs::GetInt("Currency"), 250);
    EXPECT_FALSE(Storage::Exists(dataDir() / "settings.json.corrupt"));
    PlayerPrefs::DeleteAll();
  }
}

}  // namespace

namespace {

TEST(FreshDataDirectoryTest, FirstAnalyticsEventAndLogLineAreKeptWhenTheDirectoryIsNew) {
  testing_support::TempDir parent;
  auto dir = parent.path() / "new" / "racer";
  engine::EngineOptions o;
  o.dataDirectory = dir;
  engine::Engine e(o);
  int sink = engine::Debug::AddSink(engine::FileLogSink((dir / "racer.log").string()));
  engine::Debug::Log("first line");
  e.GetService<engine::AnalyticsService>().LogEvent("endless_mode_started", "endless_mode_started", "x");
  engine::Debug::RemoveSink(sink);
  EXPECT_NE(engine::Storage::ReadFile(dir / "analytics.jsonl").value_or("").find("endless_mode_started"),
            std::string::npos);
  EXPECT_EQ(engine::Storage::ReadFile(dir / "racer.log").value_or(""), "first line\n");
}

}  // namespace
