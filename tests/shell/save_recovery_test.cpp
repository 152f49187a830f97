// The save file's recovery rule, under every way the file can be unusable: a real child
// process starts the game on it and plays on (two saves), and is killed after each step it
// makes on disk in turn. Whatever step it died at, the next start still has the progress that
// was saved before, and the backup is still a save the game accepts.
#include <gtest/gtest.h>

#include <functional>

#include "platform/held_files.h"
#include "shell_fixture.h"
#include "support/crash_child.h"
#include "support/unusable_files.h"

using engine::Json;
using engine::LogLevel;
using shell_testing::kModified;
namespace fs = std::filesystem;
namespace ts = testing_support;

namespace {

struct Unusable {
  const char* name;
  // Turns the good save (Level 5, text `good`) at `save` into the unusable thing.
  std::function<void(const fs::path& save, const std::string& good)> make;
  // Held: the game leaves the file exactly as it is and writes nothing in the whole run.
  // Otherwise it is damage the game recovers from by putting the backup in its place.
  bool held;
  bool damaged = false;  // readable, but no record
};

void PrintTo(const Unusable& c, std::ostream* os) {
  *os << c.name;
}

class SaveRecovery : public shell_testing::ShellTest,
                     public ::testing::WithParamInterface<Unusable> {
 protected:
  fs::path Save() const { return Kbr_SaveLoad::GetSavePath(); }
  fs::path Backup() const { return Kbr_SaveLoad::GetBackupPath(); }

  // Level 3 saved, then Level 5: the backup holds Level 3, the save file Level 5.
  void SaveTwice() {
    LoadFresh();
    SaveData::Instance->Level = 3;
    SaveData::Instance->RemoveAds = true;
    Kbr_SaveLoad::SaveProgress();
    SaveData::Instance->Level = 5;
    Kbr_SaveLoad::SaveProgress();
    level5_ = SaveText();
    level3_ = FileText(Kbr_SaveLoad::GetBackupPath()).value_or("");
    ASSERT_EQ(Json::parse(level3_)["Level"], 3);
  }
  void Prepare() {
    ts::EmptyDirectory(dataDir());
    ts::WriteBytes(Save(), level5_);
    ts::WriteBytes(Backup(), level3_);
    GetParam().make(Save(), level5_);
  }
  // The game started on the data directory, playing on to two more saves.
  void StartAndPlay() {
    RestartGame();
    LoadFresh();
    SaveData::Instance->Level = 8;
    Kbr_SaveLoad::SaveProgress();
    SaveData::Instance->Level = 9;
    Kbr_SaveLoad::SaveProgress();
  }

  // The Level the backup gives when it is the only save a game starts with; -1 when the
  // game refuses it (a failed hash or damage).
  int LevelFromBackupAlone() {
    std::string text = FileText(Kbr_SaveLoad::GetBackupPath()).value_or("");
    engine_.reset();
    ResetProcess();
    int level = -1;
    {
      ts::TempDir scratch;
      engine::EngineOptions o;
      o.dataDirectory = scratch.path();
      engine::Engine e(o);
      ts::WriteBytes(scratch.path() / "SavedGame.json", text);
      engine::LogCapture log;
      LoadFresh();
      if (log.Count(LogLevel::Warning) == 0 && log.Count(LogLevel::Error) == 0)
        level = SaveData::Instance->Level;
    }
    RestartGame();
    return level;
  }

  std::string level3_, level5_;
};

TEST_P(SaveRecovery, ProgressSurvivesAKillAfterEveryStepAndTheBackupStillVerifies) {
  const Unusable& c = GetParam();
  SaveTwice();
  Prepare();
  ts::MakeReadableAgain(Save());  // to see what is there; each child's run starts from Prepare()
  const std::string before = ts::Describe(Save());
  const std::string damaged = before.substr(before.find(": ") + 2);

  int steps = ts::KillAfterEveryStep(
      [&] { Prepare(); }, [&] { StartAndPlay(); },
      [&](const ts::ChildEnd& end) {
        RestartGame();
        log_.Clear();
        LoadFresh();
        EXPECT_FALSE(log_.Contains(kModified)) << "progress was reset";
        EXPECT_TRUE(SaveData::Instance->RemoveAds);
        if (c.held) {
          EXPECT_EQ(SaveData::Instance->Level, 3) << "plays on the last good save";
          auto& held = engine().GetService<engine::HeldFiles>();
          ASSERT_EQ(held.notices().size(), 1u);
          EXPECT_EQ(held.notices()[0].rfind("SavedGame.json: ", 0), 0u) << held.notices()[0];
          // Saving on changes nothing on disk, and is not reported again.
          SaveData::Instance->Level = 4;
          Kbr_SaveLoad::SaveProgress();
          Kbr_SaveLoad::SaveProgress();
          EXPECT_EQ(log_.Count(LogLevel::Error), 1);
          ts::MakeReadableAgain(Save());
          EXPECT_EQ(ts::Describe(Save()), before) << "the file is left as it is";
          EXPECT_EQ(FileText(Kbr_SaveLoad::GetBackupPath()), level3_) << "so is the backup";
        } else {
          EXPECT_GE(SaveData::Instance->Level, 3);
          if (end.finished()) {
            EXPECT_EQ(SaveData::Instance->Level, 9);
          }
          EXPECT_EQ(engine().GetService<engine::HeldFiles>().notices().size(), 0u);
          if (before != "nothing") {
            EXPECT_EQ(FileText(Kbr_SaveLoad::GetCorruptPath()), damaged) << "kept aside";
          }
        }
        int fromBackup = LevelFromBackupAlone();
        EXPECT_GE(fromBackup, 3) << "the backup verifies and holds the progress";
      });
  if (c.held) {
    // Only the attempt at a copy of a damaged file may touch the disk, and it came to nothing.
    if (!c.damaged) {
      EXPECT_EQ(steps, 0) << "nothing is written at all";
    }
  } else {
    EXPECT_GT(steps, 0);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Table, SaveRecovery,
    ::testing::Values(
        Unusable{"Unreadable", [](const fs::path& p, const std::string&) { ts::MakeUnreadable(p); },
                 true},
        Unusable{"ReadError", [](const fs::path& p, const std::string&) { ts::InjectReadError(p); },
                 true},
        Unusable{"Directory", [](const fs::path& p, const std::string&) { ts::MakeDirectoryAt(p); },
                 true},
        Unusable{"Fifo", [](const fs::path& p, const std::string&) { ts::MakeFifoAt(p); }, true},
        Unusable{"LinkToDevZero",
                 [](const fs::path& p, const std::string&) { ts::LinkToDevZero(p); }, true},
        Unusable{"TooBig",
                 [](const fs::path& p, const std::string& good) { ts::MakeTooBig(p, good); }, true},
        Unusable{"DamagedWithNoRoomForItsCopy",
                 [](const fs::path& p, const std::string& good) {
                   ts::WriteBytes(p, good.substr(0, good.size() / 2));
                   ts::MakeDirectoryAt(Kbr_SaveLoad::GetCorruptPath());
                 },
                 true, true},
        Unusable{"CutShort",
                 [](const fs::path& p, const std::string& good) {
                   ts::WriteBytes(p, good.substr(0, good.size() / 2));
                 },
                 false},
        Unusable{"Empty", [](const fs::path& p, const std::string&) { ts::WriteBytes(p, ""); },
                 false},
        Unusable{"WrongTypes",
                 [](const fs::path& p, const std::string& good) {
                   Json j = Json::parse(good);
                   j["Level"] = "5";
                   ts::WriteBytes(p, j.dump(4));
                 },
                 false},
        Unusable{"Missing", [](const fs::path& p, const std::string&) { fs::remove(p); }, false}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
