/*
 * Checks GameManager, the one record per process that outlives scenes, and how it passes game
 * events to the level's controller. GameManager finds that controller through the "GameController"
 * tag, and KbrDemo's methods reach it by way of GameManager. The remaining tests cover the guarded
 * start, which loads the save record once and applies the stored sound and picture settings, and
 * the scene names.
 */
#include <gtest/gtest.h>

#include "platform/audio.h"
#include "platform/engine.h"
#include "platform/render.h"
#include "platform/settings.h"
#include "shell/career_level_controller.h"
#include "shell/kbr_demo.h"
#include "shell_fixture.h"

using engine::LogLevel;

namespace {

// Notes the arguments of each call in order instead of acting on them, so a test can compare whole
// sequences. TimerPaused is not redeclared here, so the timer checks read the base class's own
// flag.
class RecordingController : public CareerLevelController {
 public:
  std::vector<int> checks;
  std::vector<std::pair<int, bool>> switches;
  void OnLevelCheck(int reasonIndex) override { checks.push_back(reasonIndex); }
  void SwitchPlayer(int index, bool active) override { switches.emplace_back(index, active); }
};

class GameManagerTest : public shell_testing::ShellTest {
 protected:
  RecordingController& AddController() {
    engine::GameObject& go = engine::GameObject::Create("LevelController");
    // GameManager looks the controller up by this tag; without it the calls would find nothing and
    // be dropped.
    go.tag = "GameController";
    return go.AddComponent<RecordingController>();
  }
};

TEST_F(GameManagerTest, StartsWithTheDefaultsAndIsOnePerProcess) {
  GameManager& gm = GameManager::Instance();
  EXPECT_EQ(&gm, &GameManager::Instance());
  EXPECT_TRUE(gm.Music);
  EXPECT_FALSE(gm.Initialized);
  EXPECT_EQ(gm.Mode, GameManager::SelectedMode::CareerMode);
  EXPECT_TRUE(gm.GameStatus.empty());
  EXPECT_EQ(static_cast<int>(GameManager::SelectedMode::TournamentMode), 3);
  gm.CurrentLevel = 4;
  Restart();  // scene loads and engines come and go; the record stays
  EXPECT_EQ(GameManager::Instance().CurrentLevel, 4);
}

TEST_F(GameManagerTest, TaskCompleteNeverGoesBelowZeroAndAlwaysChecks) {
  auto& controller = AddController();
  GameManager& gm = GameManager::Instance();
  // One objective and two completions: the count goes 1, 0, 0, yet the controller is asked to
  // check both times, with reason 0.
  gm.Objectives = 1;
  gm.TaskComplete();
  EXPECT_EQ(gm.Objectives, 0);
  gm.TaskComplete();
  EXPECT_EQ(gm.Objectives, 0);
  EXPECT_EQ(controller.checks, (std::vector<int>{0, 0}));
}

TEST_F(GameManagerTest, GameLooseTwiceChecksOnceThenWarns) {
  auto& controller = AddController();
  GameManager& gm = GameManager::Instance();
  // The first call sets the status and checks with reason 2. The second finds the game already
  // lost, so its reason 1 never reaches the controller and a warning is logged instead.
  gm.GameLoose(2);
  EXPECT_EQ(gm.GameStatus, "Loose");
  EXPECT_FALSE(log_.Contains("Game loose being called multiple times !"));
  gm.GameLoose(1);
  EXPECT_EQ(controller.checks, (std::vector<int>{2}));
  EXPECT_TRUE(log_.Contains("Game loose being called multiple times !", LogLevel::Warning));
  EXPECT_EQ(log_.Count(LogLevel::Warning), 1);
}

TEST_F(GameManagerTest, ForwardsToTheControllerOrDoesNothingWithoutOne) {
  GameManager& gm = GameManager::Instance();
  // No controller: nothing happens, nothing breaks.
  gm.SwitchPlayer(1, true);
  gm.PauseTimer();
  gm.TaskComplete();
  EXPECT_EQ(log_.Count(LogLevel::Error), 0);

  // An object tagged "GameController" without a controller counts as none.
  engine::GameObject::Create("Tagged").tag = "GameController";
  gm.PauseTimer();

  // The tagged object without a controller is still in the scene, so the lookup must get past it
  // to find this one.
  auto& controller = AddController();
  KbrDemo& demo = engine::GameObject::Create("Buttons").AddComponent<KbrDemo>();
  demo.PauseTimer();
  EXPECT_TRUE(controller.TimerPaused);
  demo.ResumeTimer();
  EXPECT_FALSE(controller.TimerPaused);
  // KbrDemo passes only the index and GameManager receives true with it, which is why the first
  // recorded pair is {2, true}.
  demo.SwitchPlayer(2);
  gm.SwitchPlayer(0, false);
  EXPECT_EQ(controller.switches, (std::vector<std::pair<int, bool>>{{2, true}, {0, false}}));
  gm.Objectives = 2;
  demo.TaskComplete();
  EXPECT_EQ(gm.Objectives, 1);
  demo.GameLoose(3);
  // The 0 comes from TaskComplete and the 3 from GameLoose, in the order of the calls.
  EXPECT_EQ(controller.checks, (std::vector<int>{0, 3}));
}

TEST_F(GameManagerTest, GuardedInitialisationLoadsOnceAndOnlyOnce) {
  EnsureGameInitialized();
  EXPECT_TRUE(GameManager::Instance().Initialized);
  ASSERT_TRUE(SaveData::Instance);
  EXPECT_TRUE(engine::Storage::Exists(Kbr_SaveLoad::GetSavePath()));
  // Changed in memory only, so a second load from storage would replace it and be noticed.
  SaveData::Instance->userName = "InMemory";
  EnsureGameInitialized();  // a later scene: the record is not reloaded
  EXPECT_EQ(SaveData::Instance->userName, "InMemory");
}

// The garage's sound and picture settings hold from the first scene of a start, even one
// that never visits the garage.
TEST_F(GameManagerTest, GuardedInitialisationAppliesTheStoredDisplaySettings) {
  engine::PlayerPrefs::SetFloat("MasterVolume", 0.3f);
  engine::PlayerPrefs::SetInt("GraphicLevel", 1);
  // The live values are set apart from the stored ones, 1 against 0.3 and 2 against 1, so the
  // checks pass only if the start applies the stored values.
  engine::AudioListener::SetVolume(1);
  engine::QualitySettings::SetLevel(2);
  EnsureGameInitialized();
  EXPECT_FLOAT_EQ(engine::AudioListener::volume(), 0.3f);
  EXPECT_EQ(engine::QualitySettings::level(), 1);
  engine::QualitySettings::SetLevel(2);  // process-wide: leave it as other tests expect
  engine::AudioListener::SetVolume(1);
}

TEST(ScenesEnum, NamesAreTheSceneNames) {
  EXPECT_EQ(SceneName(Scenes::SplashScreen), "SplashScreen");
  EXPECT_EQ(SceneName(Scenes::MainMenu), "MainMenu");
  EXPECT_EQ(SceneName(Scenes::LevelSelection), "LevelSelection");
  EXPECT_EQ(SceneName(Scenes::PlayerSelection), "PlayerSelection");
  EXPECT_EQ(SceneName(Scenes::GamePlay), "GamePlay");
  // The numbers are fixed along with the names, so inserting a scene before this one would fail
  // here.
  EXPECT_EQ(static_cast<int>(Scenes::GamePlay), 4);
  EXPECT_EQ(SceneName(Scenes::Missions), "Missions");
  EXPECT_EQ(static_cast<int>(Scenes::Missions), 5);
}

}  // namespace
