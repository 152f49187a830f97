/*
 * Runs the main menu screen on top of the single progress record in SaveData::Instance. Awake
 * makes sure that record exists and picks the opening view, OnEnable matches the sound to it and
 * subscribes to rewarded videos, and Start fills in the rest. Button handlers change the record in
 * memory and then call Kbr_SaveLoad::SaveProgress, apart from the audio switches, which leave
 * saving to CloseSettings. Coins flow from the ads manager's event through RewardedVideoCompleted
 * and AddCoins to the labels, and OnDisable ends that subscription.
 */
#include "shell/kbr_main_menu.h"

#include "platform/application.h"
#include "platform/audio.h"
#include "platform/input.h"
#include "platform/routine.h"
#include "platform/scene_manager.h"
#include "platform/time.h"
#include "shell/analytics_bridge.h"
#include "shell/currency_store.h"
#include "shell/kbr_ads_manager.h"
#include "shell/kbr_save_load.h"
#include "shell/log_events.h"
#include "shell/my_ads_manager.h"
#include "shell/save_data.h"
#include "shell/store_links.h"
#include "shell/unlocks.h"

using namespace engine;

void Kbr_MainMenu::Awake() {
  // The menu reads the record before its own start-up check; a run that opens here (no
  // splash screen before it) must not find it missing.
  EnsureGameInitialized();
  Kbr_AdsManager::HideBanner();
  // Reads the name and avatar index through SaveData::Instance, so it has to come after
  // EnsureGameInitialized.
  setAvtarValues();
  if (SaveData::Instance->UnlockEverything) {
    SetActive(bgObject, true);
    Kbr_AdsManager::ShowInterstitial(SequenceID);
    Kbr_AdsManager::ShowBanner(SequenceID);
  } else {
    Ref<GameObject> popup = offerPanel;
    // The callback holds its own reference to the popup instead of the menu, so it touches no
    // member of the menu when it runs.
    StartCoroutine(AfterSeconds(0.1f, [popup] { SetActive(popup, true); }));
  }
}

void Kbr_MainMenu::OnEnable() {
  // Dereferences the progress record, which Awake has put in place by now.
  CheckSound();
  ListenForRewards();
}

void Kbr_MainMenu::OnDisable() {
  StopListeningForRewards();
}

void Kbr_MainMenu::Start() {
  LogEvents::Instance();
  Time::SetTimeScale(1);
  UpdateCurrency();
  // Passing the stored index back through the click handler colours the buttons, and also writes
  // the save file each time the menu starts.
  SelectCarControls(SaveData::Instance->CarControlIndex);
  if (SaveData::Instance->RemoveAds) SetActive(removeAdsBtn, false);
  EnsureGameInitialized();
  SetActive(HelpScreen, false);
  SetActive(ExitDialogue, false);
  AnalyticsBridge::Event("main_menu_started", "main_menu_started", "started");
}

void Kbr_MainMenu::Update() {
  if (rewardedVideoBtn) {
    MyAdsManager* ads = MyAdsManager::instance.get();
    // Set again every frame because a video can become ready, or stop being ready, while the menu
    // is open; with no ads manager the button stays disabled.
    rewardedVideoBtn->interactable = ads && ads->IsVendorRewardedAvailable();
  }
  if (Application::platform() == RuntimePlatform::Android && Input::GetKey(KeyCode::Escape))
    SetActive(ExitDialogue, true);
}

void Kbr_MainMenu::PlayBtn() {
  LogEvents::Instance();
  SceneManager::LoadScene(kCarMenuScene);
  AnalyticsBridge::Event("main_menu_closed", "main_menu_closed", "closed");
}

// Changes the record in memory and the sound at once; the choice reaches the disk with the next
// SaveProgress, normally the one in CloseSettings.
void Kbr_MainMenu::MusicOn() {
  SaveData::Instance->UseAudio = true;
  CheckSound();
}

void Kbr_MainMenu::MusicOff() {
  SaveData::Instance->UseAudio = false;
  CheckSound();
}

void Kbr_MainMenu::CloseSettings() {
  Kbr_SaveLoad::SaveProgress();
}

// Exactly the button whose position equals the index turns green and chosen: with three buttons
// and index 1, the colours are white, green, white. Empty slots are skipped but still count as
// positions.
void Kbr_MainMenu::SelectCarControls(int index) {
  for (size_t i = 0; i < CarControlBtns.size(); ++i) {
    if (!CarControlBtns[i]) continue;
    if (auto* image = CarControlBtns[i]->GetComponent<Image>())
      image->color = static_cast<int>(i) == index ? Color(0, 1, 0, 1) : Color(1, 1, 1, 1);
    if (auto* button = CarControlBtns[i]->GetComponent<Selectable>())
      button->chosen = static_cast<int>(i) == index;
  }
  SaveData::Instance->CarControlIndex = index;
  Kbr_SaveLoad::SaveProgress();
}

// Only previews the choice: avatarIndex and the pictures change here, while the record takes the
// value in CloseAvatarPanel. With four small buttons, -1 and 4 are both ignored.
void Kbr_MainMenu::selectAvatar(int index) {
  if (index < 0 || index >= static_cast<int>(avatarsSmallBtn.size())) return;
  avatarIndex = index;
  for (size_t i = 0; i < avatarsSmallBtn.size(); ++i) {
    if (avatarsSmallBtn[i])
      if (auto* button = avatarsSmallBtn[i]->GetComponent<Selectable>())
        button->chosen = static_cast<int>(i) == index;
    if (!avatarsSmallBtn[i] || avatarsSmallBtn[i]->transform().childCount() == 0) continue;
    avatarsSmallBtn[i]->transform().GetChild(0)->gameObject().SetActive(static_cast<int>(i) ==
                                                                        index);
  }
  // The list of large pictures may be shorter than the list of buttons; the large picture then
  // stays as it was.
  if (avatarL && index < static_cast<int>(avtarImgLarge.size()))
    if (auto* image = avatarL->GetComponent<Image>()) image->sprite = avtarImgLarge[index];
}

void Kbr_MainMenu::CloseAvatarPanel() {
  std::string typed = inputText ? inputText->text : std::string();
  for (auto& label : userName) {
    if (!label) continue;
    if (!typed.empty()) {
      label->text = typed;
      SaveData::Instance->userName = typed;
    } else {
      // An empty field changes only what the labels show; the name in the record is kept.
      label->text = "Player";
    }
  }
  SpriteRef avatar = AvatarSprite(avatarIndex);
  for (auto& image : userAvatarImg)
    if (image) image->sprite = avatar;
  SaveData::Instance->avatarIndex = avatarIndex;
  Kbr_SaveLoad::SaveProgress();
}

void Kbr_MainMenu::ShowAvatar() {
  if (SaveData::Instance->avatarPanelShown) return;
  Ref<Kbr_MainMenu> self(this);
  // The panel opens half a second later, so the callback checks that the menu still exists before
  // calling into it.
  StartCoroutine(AfterSeconds(0.5f, [self] {
    if (self) self->showAvatarPanel();
  }));
}

void Kbr_MainMenu::showAvatarPanel() {
  SetActive(avatarPanel, true);
  // Set when the panel really opens, not when ShowAvatar schedules it, so a player who leaves
  // during the delay is still shown it next time.
  SaveData::Instance->avatarPanelShown = true;
  Kbr_SaveLoad::SaveProgress();
}

void Kbr_MainMenu::RemoveAds() {
  SaveData::Instance->RemoveAds = true;
  Kbr_SaveLoad::SaveProgress();
  Ref<GameObject> button = removeAdsBtn;
  StartCoroutine(AfterSeconds(0.1f, [button] { SetActive(button, false); }));
}

void Kbr_MainMenu::UnlockAllContent() {
  // The record is changed before SaveProgress because the save hashes and writes it as it stands
  // at that moment.
  Unlocks::Everything(*SaveData::Instance);
  Kbr_SaveLoad::SaveProgress();
  Ref<GameObject> popup = offerPanel, background = bgObject;
  // Leaves the menu in the same view Awake gives a record with UnlockEverything set: background
  // on, popup off.
  StartCoroutine(AfterSeconds(0.1f, [popup, background] {
    SetActive(popup, false);
    SetActive(background, true);
  }));
}

void Kbr_MainMenu::UnlockLevels() {
  Unlocks::AllTracks(*SaveData::Instance);
  Kbr_SaveLoad::SaveProgress();
}

void Kbr_MainMenu::UnlockCars() {
  Unlocks::AllCars(*SaveData::Instance);
  Kbr_SaveLoad::SaveProgress();
}

void Kbr_MainMenu::AddCoins(int amount) {
  CurrencyStore::Add(amount);
  Kbr_SaveLoad::SaveProgress();
  UpdateCurrency();
}

void Kbr_MainMenu::RewardedVideoCompleted() {
  AddCoins(kRewardedVideoCoins);
}

void Kbr_MainMenu::WatchRewardedVideo() {
  // The ads manager may have come after the menu opened.
  ListenForRewards();
  Kbr_AdsManager::ShowRewardedVideo(SequenceID);
}

void Kbr_MainMenu::ListenForRewards() {
  // OnEnable and WatchRewardedVideo both come through here; without this check a second
  // subscription would pay 1000 coins for one video instead of 500.
  if (rewardSource_) return;
  MyAdsManager* ads = MyAdsManager::Instance();
  if (!ads) return;
  Ref<Kbr_MainMenu> self(this);
  rewardHandle_ = ads->onRewardedVideoCompleteEvent.Subscribe([self] {
    if (self) self->RewardedVideoCompleted();
  });
  rewardSource_ = ads;
}

void Kbr_MainMenu::StopListeningForRewards() {
  // The ads manager outlives the menu; a video finishing after the menu left pays nothing here.
  if (MyAdsManager* ads = rewardSource_.get())
    ads->onRewardedVideoCompleteEvent.Unsubscribe(rewardHandle_);
  // Clearing the source lets the next OnEnable subscribe again; left set, it would make
  // ListenForRewards return early.
  rewardSource_ = nullptr;
  rewardHandle_ = 0;
}

void Kbr_MainMenu::ShowAds() {
  Kbr_AdsManager::ShowInterstitial(SequenceID);
  Kbr_AdsManager::ShowBanner(SequenceID);
}

void Kbr_MainMenu::ShowRateUs() {
  StoreLinks::Open(rateUsUrl, "game's store page");
}

void Kbr_MainMenu::MoreFunBtn() {
  StoreLinks::Open(moreGamesUrl, "more-games page");
}

void Kbr_MainMenu::Exit() {
  Application::Quit();
}

void Kbr_MainMenu::ResetSaveData() {
  SaveData::Instance.reset();
  // Removes the save and its backup, so LoadProgress below finds neither and writes the fresh
  // record as a new game. While the save file is held, both calls return early and the fresh
  // record lives only in memory.
  Kbr_SaveLoad::DeleteProgress();
  SaveData::Instance = std::make_unique<SaveData>();
  Kbr_SaveLoad::LoadProgress();
}

void Kbr_MainMenu::UpdateCurrency() {
  std::string balance = std::to_string(CurrencyStore::Get());
  for (auto& label : coinsText)
    if (label) label->text = balance;
}

// Takes the picture from the small button's own image; an index out of range, an empty slot or a
// button without an image gives null.
SpriteRef Kbr_MainMenu::AvatarSprite(int index) const {
  if (index < 0 || index >= static_cast<int>(avatarsSmallBtn.size()) || !avatarsSmallBtn[index])
    return nullptr;
  auto* image = avatarsSmallBtn[index]->GetComponent<Image>();
  return image ? image->sprite : nullptr;
}

void Kbr_MainMenu::setAvtarValues() {
  for (auto& label : userName)
    if (label) label->text = SaveData::Instance->userName;
  SpriteRef avatar = AvatarSprite(SaveData::Instance->avatarIndex);
  for (auto& image : userAvatarImg)
    if (image) image->sprite = avatar;
}

void Kbr_MainMenu::CheckSound() {
  bool on = SaveData::Instance->UseAudio;
  // Pausing the listener, rather than setting its volume to 0, leaves the volumes applied by
  // display_settings untouched.
  AudioListener::SetPause(!on);
  if (OnBtnImg) OnBtnImg->sprite = on ? MusicOnSelectedSprite : UnselectedSprite;
  if (OffBtnImg) OffBtnImg->sprite = on ? UnselectedSprite : MusicOnSelectedSprite;
}
