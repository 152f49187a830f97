// What the game manager forwards to in a career level scene. The career level controller
// (Kbr_GameController) derives from this and sits on the object tagged "GameController".
#pragma once

#include "platform/scene.h"

class CareerLevelController : public engine::Behaviour {
 public:
  // Freezes the level countdown while true.
  bool TimerPaused = false;

  // Advance, win or lose after an objective was done (reason 0) or the level was lost.
  virtual void OnLevelCheck(int reasonIndex) = 0;
  virtual void SwitchPlayer(int playerIndex, bool isActive) = 0;
};
