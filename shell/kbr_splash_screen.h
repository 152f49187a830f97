// The splash screen: settles the screen, frame rate and time scale, loads progress, applies
// the audio switch, and opens NextScene after WaitTime seconds.
#pragma once

#include "platform/routine.h"
#include "platform/scene.h"
#include "shell/game_manager.h"

class Kbr_SplashScreen : public engine::Behaviour {
 public:
  Scenes NextScene = Scenes::MainMenu;
  float WaitTime = 2.0f;  // seconds of game time

  void Start() override;
  void InitializeGame();

 private:
  engine::Routine LoadNextScene();
};
