// The main menu: name, avatar and coins; the unlock-everything popup; settings (audio, car
// controls); the avatar panel; unlocks, rate-us and more-games links; reset of progress; a
// rewarded video for coins; and Play, which opens the car menu.
#pragma once

#include <string>
#include <vector>

#include "platform/scene.h"
#include "platform/ui_widgets.h"
#include "shell/game_manager.h"

class MyAdsManager;

class Kbr_MainMenu : public engine::Behaviour {
 public:
  static constexpr const char* kCarMenuScene = "CarMenu";
  static constexpr int kRewardedVideoCoins = 500;

  engine::SpriteRef MusicOnSelectedSprite;
  engine::SpriteRef UnselectedSprite;
  engine::Ref<engine::Image> OnBtnImg;
  engine::Ref<engine::Image> OffBtnImg;
  std::vector<engine::Ref<engine::GameObject>> CarControlBtns;
  engine::Ref<engine::GameObject> removeAdsBtn;
  // Asks for a rewarded video; usable while one is ready to show.
  engine::Ref<engine::Selectable> rewardedVideoBtn;
  engine::Ref<engine::GameObject> bgObject;
  engine::Ref<engine::GameObject> offerPanel;
  engine::Ref<engine::GameObject> avatarPanel;
  engine::Ref<engine::GameObject> nameInputfield;
  engine::Ref<engine::Text> inputText;
  // Each has an image; its first child is the "selected" marker.
  std::vector<engine::Ref<engine::GameObject>> avatarsSmallBtn;
  std::vector<engine::SpriteRef> avtarImgLarge;
  engine::Ref<engine::GameObject> avatarL;
  std::vector<engine::Ref<engine::Text>> userName;
  std::vector<engine::Ref<engine::Image>> userAvatarImg;
  std::vector<engine::Ref<engine::Text>> coinsText;
  Scenes NextScene = Scenes::LevelSelection;
  engine::Ref<engine::GameObject> HelpScreen;
  engine::Ref<engine::GameObject> ExitDialogue;
  int SequenceID = 0;
  int avatarIndex = 0;

  // Store page addresses (configuration).
  std::string rateUsUrl;
  std::string moreGamesUrl;

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void Start() override;
  void Update() override;

  void PlayBtn();
  void MusicOn();
  void MusicOff();
  void CloseSettings();
  void SelectCarControls(int index);
  void selectAvatar(int index);
  void CloseAvatarPanel();
  void ShowAvatar();
  void showAvatarPanel();
  void RemoveAds();
  void UnlockAllContent();
  void UnlockLevels();
  void UnlockCars();
  void AddCoins(int amount);
  void RewardedVideoCompleted();
  // Shows a rewarded video; the menu pays for it if it is still open when the video ends.
  void WatchRewardedVideo();
  void ShowVideo() {}
  void ShowAds();
  void ShowRateUs();
  void MoreFunBtn();
  void Exit();
  void ResetSaveData();

  void UpdateCurrency();
  void setAvtarValues();
  void CheckSound();

 private:
  engine::SpriteRef AvatarSprite(int index) const;
  // Hears of finished rewarded videos from the ads manager while the menu is open.
  void ListenForRewards();
  void StopListeningForRewards();

  engine::Ref<MyAdsManager> rewardSource_;
  engine::EventHandle rewardHandle_ = 0;
};
