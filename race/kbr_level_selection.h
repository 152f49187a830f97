// The career template's level selection: one button per level, open as far as the player
// has reached (or every playable level when not locked), and the chosen level started behind
// a loading screen.
#pragma once

#include <memory>
#include <vector>

#include "platform/audio.h"
#include "platform/routine.h"
#include "platform/scene.h"
#include "platform/ui_widgets.h"
#include "shell/game_manager.h"

class Kbr_LevelSelection : public engine::Behaviour {
 public:
  Scenes PreviousScene = Scenes::MainMenu;
  Scenes NextScene = Scenes::PlayerSelection;
  bool Locked = true;
  int PlayableLevels = 6;
  engine::Ref<engine::GameObject> LoadingScreen;
  engine::Ref<engine::GameObject> LevelsPanel;
  engine::Ref<engine::Image> FillBar;
  engine::Ref<engine::AudioSource> ButtonClick;
  int SequenceID = 0;
  int LoadingSequenceID = 0;
  bool LoadingSequence = false;
  std::vector<engine::Ref<engine::Button>> LevelButtons;
  std::shared_ptr<engine::AsyncOperation> async;

  void PlayLevel(int level);
  void BackBtn();
  void ShowAds(int id, const std::string& SceneName) { (void)id, (void)SceneName; }
  void InitializeGame();

  // The buttons under `panel` ordered by the number each is named; a button whose name is
  // not a number is logged and left out.
  static std::vector<engine::Ref<engine::Button>> CollectButtons(engine::GameObject& panel);
  // Which buttons can be pressed, for the progress reached.
  void SetButtonStates();

  void Start() override;
  void Update() override;
};
