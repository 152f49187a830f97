/*
 * Keeps one process-wide game record and turns outcome, car and timer requests into calls on the
 * level controller. Each request looks the controller up afresh, so no pointer to it is kept
 * across a scene change. Start-up goes through EnsureGameInitialized(), which creates and loads
 * the progress record and sets the flag last.
 */
#include "shell/game_manager.h"

#include <memory>

#include "platform/log.h"
#include "platform/scene.h"
#include "shell/career_level_controller.h"
#include "shell/display_settings.h"
#include "shell/kbr_save_load.h"
#include "shell/save_data.h"

namespace {

// Returned by reference so that Instance() can fill the slot and ResetForTests() can empty it.
std::unique_ptr<GameManager>& Slot() {
  static std::unique_ptr<GameManager> instance;
  return instance;
}

CareerLevelController* FindLevelController() {
  for (engine::GameObject* go : engine::GameObject::FindGameObjectsWithTag("GameController"))
    if (auto* controller = go->GetComponent<CareerLevelController>()) return controller;
  return nullptr;
}

}  // namespace

std::string SceneName(Scenes scene) {
  switch (scene) {
    case Scenes::SplashScreen:
      return "SplashScreen";
    case Scenes::MainMenu:
      return "MainMenu";
    case Scenes::LevelSelection:
      return "LevelSelection";
    case Scenes::PlayerSelection:
      return "PlayerSelection";
    case Scenes::GamePlay:
      return "GamePlay";
    case Scenes::Missions:
      return "Missions";
  }
  // Reached only by a value outside the enum: 9 gives "9".
  return std::to_string(static_cast<int>(scene));
}

GameManager& GameManager::Instance() {
  auto& slot = Slot();
  if (!slot) slot = std::make_unique<GameManager>();
  return *slot;
}

void GameManager::ResetForTests() {
  Slot().reset();
}

void GameManager::TaskComplete() {
  // The count stops at 0, but the controller is told to check even then.
  if (Objectives > 0) --Objectives;
  if (auto* controller = FindLevelController()) controller->OnLevelCheck(0);
}

void GameManager::GameLoose(int reasonIndex) {
  if (GameStatus == "Loose") {
    engine::Debug::LogWarning("Game loose being called multiple times !");
    return;
  }
  // Set before the controller is called, so a call back into GameLoose() ends at the test above.
  GameStatus = "Loose";
  if (auto* controller = FindLevelController()) controller->OnLevelCheck(reasonIndex);
}

void GameManager::SwitchPlayer(int index, bool active) {
  if (auto* controller = FindLevelController()) controller->SwitchPlayer(index, active);
}

void GameManager::PauseTimer() {
  if (auto* controller = FindLevelController()) controller->TimerPaused = true;
}

void GameManager::ResumeTimer() {
  if (auto* controller = FindLevelController()) controller->TimerPaused = false;
}

void InitializeGame() {
  // Replaces any record in memory, dropping unsaved changes, which is why callers go through
  // EnsureGameInitialized().
  SaveData::Instance = std::make_unique<SaveData>();
  Kbr_SaveLoad::LoadProgress();
  // The garage's settings hold from the first scene on, whichever scene that is.
  display_settings::Apply();
  GameManager::Instance().Initialized = true;
}

void EnsureGameInitialized() {
  if (!GameManager::Instance().Initialized) InitializeGame();
}
