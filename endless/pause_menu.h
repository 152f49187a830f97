// The run's back key and the pause screen's way out. Escape (the back key) pauses a running
// run, resumes a paused one, closes the leave question, and leaves the end screen for the
// main menu. EXIT on the pause screen asks first: a run left that way loses its coins.
#pragma once

#include <string>

#include "platform/scene.h"
#include "platform/ui_widgets.h"

class PauseMenu : public engine::Behaviour {
 public:
  engine::Ref<engine::GameObject> exitConfirm;
  engine::Ref<engine::Text> exitConfirmText;

  // Shows the question, naming the coins the run would lose.
  void AskExit();
  void CancelExit();

  void Update() override;
};

// What leaving a run with `coins` collected costs, as the question says it.
std::string LostCoinsMessage(int coins);
