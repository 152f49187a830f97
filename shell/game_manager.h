// The process-wide record of the running game: mode, level, track, car, start-up state and
// the outcome of a career level. A plain object, so it survives every scene change.
#pragma once

#include <string>

namespace engine {
class Behaviour;
}

// The career template's scenes; a value's name is the name of the scene it loads. The
// template's level scene is "Missions": "GamePlay" is the race scene.
enum class Scenes {
  SplashScreen = 0,
  MainMenu = 1,
  LevelSelection = 2,
  PlayerSelection = 3,
  GamePlay = 4,
  Missions = 5
};

// "SplashScreen" for Scenes::SplashScreen, and so on.
std::string SceneName(Scenes scene);

class GameManager {
 public:
  enum class SelectedMode { CareerMode = 0, FreeMode = 1, EndlessMode = 2, TournamentMode = 3 };

  // The single instance, created on first use; never null.
  static GameManager& Instance();
  // Tests only: forgets the instance so the next Instance() starts from the defaults.
  static void ResetForTests();

  bool Music = true;
  // True once the progress record has been created and loaded in this process.
  bool Initialized = false;
  int CurrentLevel = 0;  // counted from 1
  int CurrentTrack = 0;
  int CurrentPlayer = 0;
  // Empty stands for "no status" (a running career level); "Loose" once the level is lost.
  std::string GameStatus;
  int Objectives = 0;
  int SessionStatus = 0;
  bool SessionAd = false;
  SelectedMode Mode = SelectedMode::CareerMode;
  bool isPlayerInTournamentRace = false;
  // The car menu's track a career or free race leaves the player on: the menu opens on its
  // track list there (and clears it). -1: the menu opens on its first screen.
  int TrackToShow = -1;

  // These find the career level controller on the object tagged "GameController" at each
  // call and do nothing more when there is none.
  void TaskComplete();
  void GameLoose(int reasonIndex);
  void SwitchPlayer(int index, bool active);
  void PauseTimer();
  void ResumeTimer();
};

// The start-up work every scene controller guards with GameManager::Initialized: a fresh
// progress record, loaded from the save file (or creating it), then the flag set.
void InitializeGame();
// InitializeGame() unless it already ran in this process.
void EnsureGameInitialized();
