// The missions as the game builds them: each level won by the autopilot through its finish
// points, the next level opened on the level selection, an idle level lost at 00:00, and the
// game's own headless run from the main menu through MISSIONS.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "app/scenes/catalogue.h"
#include "app/scenes/mission_levels.h"
#include "platform/engine.h"
#include "platform/run_summary.h"
#include "platform/scene_manager.h"
#include "platform/storage.h"
#include "platform/ui_widgets.h"
#include "race/kbr_game_controller.h"
#include "race/kbr_level_selection.h"
#include "shell/currency_store.h"
#include "shell/shell_fixture.h"

namespace {

using namespace engine;

class MissionsSceneTest : public shell_testing::ShellTest {
 protected:
  // The autopilot flag, level and car are all set before StartScene, so the scene starts with
  // them. The controller is looked up only after one step. It returns void because the ASSERT
  // macros return without a value.
  void Play(int level, bool autopilot) {
    content::RegisterScenes(engine().catalogue());
    engine().GetService<RunContext>().autopilot = autopilot;
    EnsureGameInitialized();
    GameManager::Instance().CurrentLevel = level;
    GameManager::Instance().CurrentPlayer = 0;
    ASSERT_TRUE(engine().StartScene("Missions"));
    Steps(1);
    ASSERT_NE(Controller(), nullptr);
  }
  Kbr_GameController* Controller() { return FindObjectOfType<Kbr_GameController>(); }
  void Steps(int n) {
    // Each step is 0.02 s of game time, so 50 steps make a second.
    for (int i = 0; i < n; ++i) engine().Frame(0.02);
  }
  // Until the result is decided or `limit` seconds have passed.
  void DriveUntilDecided(double limit) {
    // The limit is compared with the engine's running clock, not with the time since this call.
    // Reaching it is no failure here: the outcome is then still Playing, and the caller's own
    // check reports that.
    while (Controller()->outcome() == Kbr_GameController::Outcome::Playing &&
           engine().time().unscaledTime < limit)
      Steps(1);
  }
};

TEST_F(MissionsSceneTest, EveryLevelIsWonByTheAutopilotThroughItsFinishPoints) {
  for (int level = 1; level <= content::kMissionCount; ++level) {
    RestartGame();
    // Play does this too, but SaveData::Instance is needed before that. The saved level is set to
    // the one about to be played, so that a win has to raise it by exactly one.
    EnsureGameInitialized();
    SaveData::Instance->Level = level;
    Play(level, true);
    Kbr_GameController& c = *Controller();
    // Levels count from 1 and the table from 0: level 1 is entry 0. The first objective's
    // instruction must be on screen before any driving.
    EXPECT_EQ(c.Game_Elements.InstructionText->text,
              content::MissionLevels()[level - 1].objectives[0].instruction);
    const int before = CurrencyStore::Get();
    DriveUntilDecided(400);
    ASSERT_EQ(c.outcome(), Kbr_GameController::Outcome::Won) << "level " << level;
    EXPECT_EQ(GameManager::Instance().Objectives, 0);
    EXPECT_EQ(SaveData::Instance->Level, level + 1);
    EXPECT_EQ(CurrencyStore::Get() - before, c.coinsPaid());
    // Checked both ways: a level with reward tiers pays something, and one without tiers pays
    // nothing.
    EXPECT_EQ(c.coinsPaid() > 0, !content::MissionLevels()[level - 1].tiers.empty()) << level;
    EXPECT_EQ(log_.Count(LogLevel::Error), 0) << level;
  }
}

TEST_F(MissionsSceneTest, WinningLevelOneOpensLevelTwo) {
  Play(1, true);
  DriveUntilDecided(200);
  ASSERT_EQ(Controller()->outcome(), Kbr_GameController::Outcome::Won);
  // 250 steps are 5 s.
  Steps(250);  // the dialog comes up and time stops
  EXPECT_TRUE(Controller()->Game_Elements.LevelComplete->activeSelf());
  SceneManager::LoadScene("LevelSelection");
  Steps(2);
  auto* selection = FindObjectOfType<Kbr_LevelSelection>();
  ASSERT_NE(selection, nullptr);
  ASSERT_GE(selection->LevelButtons.size(), 3u);
  // Index 1 is level 2, just opened; index 2 is level 3, which one win must leave shut.
  EXPECT_TRUE(selection->LevelButtons[1]->interactable);
  EXPECT_FALSE(selection->LevelButtons[2]->interactable);
}

TEST_F(MissionsSceneTest, ALevelLeftIdleIsLostAtZero) {
  Play(1, false);
  DriveUntilDecided(200);
  Kbr_GameController& c = *Controller();
  EXPECT_EQ(c.outcome(), Kbr_GameController::Outcome::Lost);
  EXPECT_EQ(c.Game_Elements.Timer_txt->text, "00:00");
  // The outcome is settled before the panel is up, so 2 s more pass before the dialog is checked.
  Steps(100);
  EXPECT_TRUE(c.Game_Elements.LevelFailed->activeSelf());
  EXPECT_TRUE(c.Game_Elements.ReasonObject->activeSelf());
  EXPECT_EQ(c.Game_Elements.GameOverText->text, "TIME IS UP!");
  EXPECT_EQ(SaveData::Instance->Level, 1);
}

// The game's own run: consent, main menu, MISSIONS, level 1, the first car, the autopilot.
TEST(MissionsRunTest, FromTheMainMenuThroughMissionsLevelOneIsWon) {
  testing_support::TempDir dir;
  const std::string script = std::string(RACER_SOURCE_DIR) + "/scripts/missions/level1.txt";
  struct Case {
    bool autopilot;
    const char* state;
    int level;
    const char* dialog;
  };
  // Both runs follow the same menu script with the same seed; only the autopilot flag differs, so
  // the result depends on the driving alone.
  for (Case c : {Case{true, "won", 2, "LevelComplete"}, Case{false, "lost", 1, "LevelFailed"}}) {
    // Each run has its own data directory, so the idle run does not start from the progress and
    // coins the first one saved.
    std::filesystem::path data = dir.path() / (c.autopilot ? "auto" : "idle");
    std::filesystem::path out = dir.path() / "summary.json";
    // The 110 seconds have to cover the menus and the level's whole countdown, since the idle run
    // must get as far as losing.
    std::string cmd = std::string(RACER_BINARY) + " --headless" +
                      (c.autopilot ? " --autopilot" : "") + " --input " + script +
                      " --seconds 110 --seed 1 --data-dir " + data.string() + " --summary " +
                      out.string() + " > " + (dir.path() / "out.txt").string() + " 2>&1";
    // On POSIX this is a wait status, not the exit code: an exit with 3 arrives as 768 on Linux.
    // Hence the WIFEXITED and WEXITSTATUS macros below.
    int rc = std::system(cmd.c_str());
    ASSERT_TRUE(WIFEXITED(rc) && WEXITSTATUS(rc) == 0)
        << Storage::ReadFile((dir.path() / "out.txt").string()).value_or("");
    // A file that can't be read is replaced by an empty object, so the parser still gets valid
    // text.
    Json summary = Json::parse(Storage::ReadFile(out.string()).value_or("{}"));
    Json save = Json::parse(Storage::ReadFile((data / "SavedGame.json").string()).value_or("{}"));
    const Json& m = summary["missions"];
    EXPECT_EQ(m["level"], 1);
    EXPECT_EQ(m["state"], c.state);
    EXPECT_EQ(m["dialog"], c.dialog);
    EXPECT_EQ(save["Level"], c.level);
    EXPECT_EQ(summary["coins"], m["coinsPaid"]) << "a fresh balance rose by the reward";
    if (c.autopilot) {
      EXPECT_EQ(m["objectivesLeft"], 0);
      EXPECT_GT(m["timeLeft"].get<double>(), 0);
      EXPECT_GT(m["coinsPaid"].get<int>(), 0);
    } else {
      EXPECT_EQ(m["timeLeft"], 0.0);
      EXPECT_EQ(m["objectivesLeft"], 3);
    }
    EXPECT_EQ(summary["errors"], 0);
  }
}

}  // namespace
