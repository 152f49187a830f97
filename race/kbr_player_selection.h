// The career template's car selection: one car at a time with its stats bars, the arrows to
// step through the cars, a locked car bought with coins, and the level started with the car
// shown.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "platform/routine.h"
#include "platform/scene.h"
#include "platform/ui_widgets.h"
#include "shell/game_manager.h"
#include "shell/save_data.h"

struct Selection_Elements {
  engine::Ref<engine::GameObject> LoadingScreen, PurchaseDialog;
  engine::Ref<engine::Image> FillBar, Speed_Bar, Handling_Bar, Acceleration_Bar;
  engine::Ref<engine::Text> InfoText;
  engine::Ref<engine::Button> PlayBtn;
  engine::Ref<engine::GameObject> NextBtn, PrevBtn;
  // The coin button's first child is a text for the price.
  engine::Ref<engine::Button> BuyButton, PurchaseButtonWithCoins;
  // The shown car's name (may be missing).
  engine::Ref<engine::Text> NameText;
};

class Kbr_PlayerSelection : public engine::Behaviour {
 public:
  Scenes PreviousScene = Scenes::LevelSelection;
  Scenes NextScene = Scenes::Missions;
  Selection_Elements Selection_UI;
  std::vector<PlayerAttributes> Players;
  int SequenceID = 0;
  int LoadingSequenceID = 0;
  bool LoadingSequence = false;
  std::shared_ptr<engine::AsyncOperation> async;
  int current = 0;

  // Told after a car was bought with coins, with its index (the scene shares the ownership).
  std::function<void(int)> onBought;

  void Next();
  void Previous();
  void PlayLevel();
  void BackBtn();
  void ShowAds(int id, const std::string& SceneName) { (void)id, (void)SceneName; }
  void InitializeGame();
  // Redraws the car `current` names.
  void ShowCurrent();
  // The coin button's action for the car shown: refused without enough coins.
  void BuyWithCoins();

  void Start() override;
  void Update() override;
};
