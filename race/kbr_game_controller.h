// Runs one numbered level of the level scene: keeps the current level's objects, puts the
// chosen car at its spawn point, leads the player through the objectives one finish point
// at a time, counts the time limit down (red, with a warning sound, in the last 15 s),
// decides the result once, pays a won level's coin tiers, unlocks the next level and offers
// retry, next level and the menu. The game manager reaches it through the object tagged
// "GameController".
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/json.h"
#include "platform/routine.h"
#include "race/career_level_records.h"
#include "shell/career_level_controller.h"
#include "shell/game_manager.h"

class Kbr_GameController : public CareerLevelController {
 public:
  static constexpr float kWarningSeconds = 15;
  static constexpr const char* kLevelSelectionScene = "LevelSelection";

  Scenes PreviousScene = Scenes::MainMenu;
  Scenes NextScene = Scenes::Missions;
  std::vector<Player_Attributes> Players;
  Game_Dialogues Game_Elements;
  SFX_Objects SFX_Elements;
  int PlayableLevels = 6;
  std::vector<Level_Data> Levels;  // level n is element n - 1
  bool ReasonBased = false;
  std::vector<GameOver> States;
  float GameWinDelay = 0;
  float GameLooseDelay = 0;
  int SequenceID = 0;
  engine::Ref<engine::GameObject> PlayerMain;
  engine::Ref<engine::GameObject> AudioSource_Parent;
  engine::Ref<engine::GameObject> FX_AudioSource;
  int minutes = 0;
  int seconds = 0;
  std::string time;
  int currentLevel = 0;
  int currentPlayer = 0;
  int FinishCount = 0;
  bool isTimerEnabled = false;
  int Rewardamount = 0;
  int StartLevel = 1;
  int ObjectivesLeft = 0;
  float LevelTime = 0;
  int reward = 0;
  float TimePerct = 0;

  // Told each time a car becomes the active one (the scene aims its camera with it).
  std::function<void(engine::GameObject&)> onPlayerActivated;

  void OnLevelCheck(int reasonIndex) override;
  void SwitchPlayer(int PlayerIndex, bool isActive) override;
  void ActivatePlayer(int PlayerIndex);
  void DeactivatePlayer(int PlayerIndex, bool isActive);
  void SwitchControls();
  static void SetPlayerPosition(engine::GameObject& Player, const engine::Transform& Position);
  void GameTimer();
  void PauseGame();
  void ResumeGame();
  void RetryLevel();
  void NextLevel();
  void MainMenu();
  void ShowAds(int id) { (void)id; }
  void InitializeGame();

  enum class Outcome { Playing, Won, Lost, Refused };
  Outcome outcome() const { return outcome_; }
  // Coins the win paid into the balance (0 until then).
  int coinsPaid() const { return coinsPaid_; }

  void Awake() override;
  void Start() override;
  void Update() override;

 private:
  const Level_Data& Current() const { return Levels[currentLevel - 1]; }
  bool LevelExists(int level) const;
  bool Lost() const;
  void InitializeLevel();
  void CreateEffectsPlayer();
  void SpawnPlayer();
  void ActivateLevel();
  void ShowNextFinishPoint();
  void ComputeRewards();
  void SilenceMusic();
  void PlayEffect(const engine::AudioClipRef& clip);
  void ShowLoadingScreen();
  void Decide(int reasonIndex);
  void AddSummary();
  void Record();
  engine::Routine Result();

  Outcome outcome_ = Outcome::Playing;
  int coinsPaid_ = 0;
  std::shared_ptr<engine::Json> figures_;
};
