#include "endless/pause_menu.h"

#include "endless/gameplay_controller.h"
#include "platform/input.h"
#include "platform/input_bindings.h"

using namespace engine;

std::string LostCoinsMessage(int coins) {
  if (coins <= 0) return "Nothing collected in this run is kept.";
  if (coins == 1) return "The 1 coin collected in this run is lost.";
  return "The " + std::to_string(coins) + " coins collected in this run are lost.";
}

void PauseMenu::AskExit() {
  GameplayController* run = GameplayController::Instance();
  if (exitConfirmText) exitConfirmText->text = LostCoinsMessage(run ? run->collectedCoins : 0);
  if (exitConfirm) exitConfirm->SetActive(true);
}

void PauseMenu::CancelExit() {
  if (exitConfirm) exitConfirm->SetActive(false);
}

void PauseMenu::Update() {
  // Escape is the back key and always pauses; the pause binding adds its own.
  if (!Input::GetKeyDown(KeyCode::Escape) && !Input::GetActionDown(InputAction::Pause)) return;
  GameplayController* run = GameplayController::Instance();
  if (!run) return;
  // A scene is already on its way in: the key has nothing left to do here.
  if (run->loadingScreen && run->loadingScreen->activeSelf()) return;
  if (exitConfirm && exitConfirm->activeSelf()) {
    CancelExit();
    return;
  }
  switch (run->currentGameState) {
    case GameState::PLAYING:
      run->PauseGame();
      break;
    case GameState::PAUSED:
      run->ResumeGame();
      break;
    case GameState::END:
      // The coins are paid once the end screen shows; back from it is the main menu.
      if (run->gameEndScreen && run->gameEndScreen->activeSelf()) run->ExitGame();
      break;
  }
}
