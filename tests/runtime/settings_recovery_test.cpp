// The stored settings' recovery rule, under every way settings.json can be unusable: a real
// child process starts the game on it and earns coins twice, and is killed after each step
// it makes on disk in turn. Whatever step it died at, the next start still has the coins and
// settings stored before, and settings.json.bak is still a clean settings file.
#include <gtest/gtest.h>

#include <functional>

#include "platform/held_files.h"
#include "platform/json.h"
#include "platform/settings.h"
#include "support/crash_child.h"
#include "support/unusable_files.h"
#include "support/world.h"

namespace {

using namespace engine;
namespace fs = std::filesystem;
namespace ts = testing_support;

struct UnusableSettings {
  const char* name;
  // Turns the good file (5500 coins, text `good`) at `file` into the unusable thing.
  std::function<void(const fs::path& file, const std::string& good)> make;
  // The coins the next start has: the file's own 5500 when what it says about them is still
  // readable, else the last good copy's 5000.
  int coins;
  // Held: left exactly as it is, with nothing written in the whole run.
  bool held = false;
  bool damaged = false;  // readable, but not all of it
};

void PrintTo(const UnusableSettings& c, std::ostream* os) {
  *os << c.name;
}

std::string Edited(const std::string& good, const std::string& from, const std::string& to) {
  std::string s = good;
  s.replace(s.find(from), from.size(), to);
  return s;
}

class SettingsRecovery : public testing_support::WorldTest,
                         public ::testing::WithParamInterface<UnusableSettings> {
 protected:
  fs::path File() const { return dataDir() / "settings.json"; }
  fs::path Backup() const { return dataDir() / "settings.json.bak"; }
  fs::path Corrupt() const { return dataDir() / "settings.json.corrupt"; }

  // 5000 coins and two settings, then 5500 coins: the last good copy holds 5000.
  void StoreTwice() {
    PlayerPrefs::SetInt("Currency", 5000);
    PlayerPrefs::SetFloat("MasterVolume", 0.5f);
    PlayerPrefs::SetString("PlayerVehicle", "Coupe");
    PlayerPrefs::SetInt("Currency", 5500);
    good_ = Storage::ReadFile(File()).value_or("");
    lastGood_ = Storage::ReadFile(Backup()).value_or("");
    ASSERT_EQ(Json::parse(lastGood_)["Currency"], 5000);
    ASSERT_EQ(Json::parse(lastGood_)["PlayerVehicle"], "Coupe");
  }
  void Prepare() {
    ts::EmptyDirectory(dataDir());
    ts::WriteBytes(File(), good_);
    ts::WriteBytes(Backup(), lastGood_);
    GetParam().make(File(), good_);
  }
  // The game started on the data directory, earning 500 coins twice.
  void StartAndEarn() {
    Restart();
    PlayerPrefs::SetInt("Currency", PlayerPrefs::GetInt("Currency") + 500);
    PlayerPrefs::SetInt("Currency", PlayerPrefs::GetInt("Currency") + 500);
  }
  // A settings file as the store writes it: one object of numbers and strings only.
  static bool IsCleanSettings(const std::string& text) {
    Json j = Json::parse(text, nullptr, false);
    if (!j.is_object()) return false;
    for (auto& [key, v] : j.items())
      if (!v.is_number() && !v.is_string()) return false;
    return true;
  }

  std::string good_, lastGood_;
};

TEST_P(SettingsRecovery, CoinsSurviveAKillAfterEveryStepAndTheLastGoodCopyStaysClean) {
  const UnusableSettings& c = GetParam();
  StoreTwice();
  Prepare();
  ts::MakeReadableAgain(File());  // to see what is there; each child's run starts from Prepare()
  const std::string before = ts::Describe(File());
  const std::string damaged = before.substr(before.find(": ") + 2);

  int steps = ts::KillAfterEveryStep(
      [&] { Prepare(); }, [&] { StartAndEarn(); },
      [&](const ts::ChildEnd& end) {
        log_.Clear();
        Restart();
        int coins = PlayerPrefs::GetInt("Currency");
        EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat("MasterVolume"), 0.5f);
        EXPECT_EQ(PlayerPrefs::GetString("PlayerVehicle"), "Coupe");
        if (c.held) {
          EXPECT_EQ(coins, c.coins);
          auto& held = engine().GetService<HeldFiles>();
          ASSERT_EQ(held.notices().size(), 1u);
          EXPECT_EQ(held.notices()[0].rfind("settings.json: ", 0), 0u) << held.notices()[0];
          PlayerPrefs::SetInt("Currency", 1);
          PlayerPrefs::SetInt("Currency", 2);
          EXPECT_EQ(PlayerPrefs::GetInt("Currency"), 2) << "the game plays on in memory";
          EXPECT_EQ(log_.Count(LogLevel::Error), 1) << "said once";
          ts::MakeReadableAgain(File());
          EXPECT_EQ(ts::Describe(File()), before) << "the file is left as it is";
          EXPECT_EQ(Storage::ReadFile(Backup()), lastGood_) << "so is the last good copy";
        } else {
          EXPECT_GE(coins, c.coins);
          if (end.finished()) {
            EXPECT_EQ(coins, c.coins + 1000);
          }
          EXPECT_TRUE(engine().GetService<HeldFiles>().notices().empty());
          if (c.damaged) {
            EXPECT_EQ(Storage::ReadFile(Corrupt()), damaged) << "kept aside";
          }
          EXPECT_TRUE(IsCleanSettings(Storage::ReadFile(File()).value_or("")))
              << "the repaired file is in place";
        }
        std::string kept = Storage::ReadFile(Backup()).value_or("");
        ASSERT_TRUE(IsCleanSettings(kept)) << kept;
        EXPECT_GE(Json::parse(kept)["Currency"].get<int>(), 5000);
      });
  if (c.held && !c.damaged) {
    EXPECT_EQ(steps, 0) << "nothing is written at all";
  } else if (!c.held) {
    EXPECT_GT(steps, 0);
  }
}

const auto kCut = [](const fs::path& p, const std::string& good) {
  ts::WriteBytes(p, good.substr(0, good.size() / 2));
};

INSTANTIATE_TEST_SUITE_P(
    Table, SettingsRecovery,
    ::testing::Values(
        UnusableSettings{"Unreadable",
                         [](const fs::path& p, const std::string&) { ts::MakeUnreadable(p); }, 5000,
                         true},
        UnusableSettings{"ReadError",
                         [](const fs::path& p, const std::string&) { ts::InjectReadError(p); },
                         5000, true},
        UnusableSettings{"Directory",
                         [](const fs::path& p, const std::string&) { ts::MakeDirectoryAt(p); },
                         5000, true},
        UnusableSettings{"Fifo", [](const fs::path& p, const std::string&) { ts::MakeFifoAt(p); },
                         5000, true},
        UnusableSettings{"LinkToDevZero",
                         [](const fs::path& p, const std::string&) { ts::LinkToDevZero(p); }, 5000,
                         true},
        UnusableSettings{
            "TooBig", [](const fs::path& p, const std::string& good) { ts::MakeTooBig(p, good); },
            5000, true},
        UnusableSettings{"DamagedWithNoRoomForItsCopy",
                         [](const fs::path& p, const std::string& good) {
                           kCut(p, good);
                           ts::MakeDirectoryAt(p.parent_path() / "settings.json.corrupt");
                         },
                         5500, true, true},
        UnusableSettings{"CutShort", kCut, 5500, false, true},
        UnusableSettings{
            "NotJson", [](const fs::path& p, const std::string&) { ts::WriteBytes(p, "garbage"); },
            5000, false, true},
        UnusableSettings{"Empty",
                         [](const fs::path& p, const std::string&) { ts::WriteBytes(p, ""); }, 5000,
                         false, true},
        UnusableSettings{"FloatBeyondRange",
                         [](const fs::path& p, const std::string& good) {
                           ts::WriteBytes(p, Edited(good, "0.5", "1e300"));
                         },
                         5500, false, true},
        UnusableSettings{"WrongType",
                         [](const fs::path& p, const std::string& good) {
                           ts::WriteBytes(p, Edited(good, "0.5", "[0.5]"));
                         },
                         5500, false, true},
        UnusableSettings{"OneValueThatIsNotJson",
                         [](const fs::path& p, const std::string& good) {
                           ts::WriteBytes(p, Edited(good, "0.5", ".5"));
                         },
                         5500, false, true},
        UnusableSettings{
            "CoinsThatAreNotJson",
            [](const fs::path& p,
               const std::string& good) { ts::WriteBytes(p, Edited(good, "5500", "5500x")); },
            5000, false, true},
        UnusableSettings{"Missing", [](const fs::path& p, const std::string&) { fs::remove(p); },
                         5000}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
