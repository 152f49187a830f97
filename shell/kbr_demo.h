// Button handlers that forward to the game manager, for wiring scene buttons.
#pragma once

#include "platform/scene.h"

class KbrDemo : public engine::Behaviour {
 public:
  void TaskComplete();
  void GameLoose(int index);
  void PauseTimer();
  void ResumeTimer();
  // Switches to car `index`, active.
  void SwitchPlayer(int index);
};
