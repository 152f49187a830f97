// The car menu's race setup: free-race tuning, Play with the race settings, and the scene
// loads behind the loading bar.
#include <algorithm>

#include "platform/scene_manager.h"
#include "platform/settings.h"
#include "shell/analytics_bridge.h"
#include "shell/game_manager.h"
#include "shell/kbr_ads_manager.h"
#include "shell/menu_manager.h"
#include "shell/race_settings.h"
#include "shell/store_links.h"
#include "shell/track_launch.h"

using namespace engine;

// `val` is added to the track's own laps, kept within 1..1000. In free mode it also serves as a
// button index: 0..4 stores 1..5 laps, so 2 stores 3.
void MenuManager::AdjustLaps(int val) {
  if (menuTracks.empty()) return;
  MenuTrack& t = menuTracks[trackIndex];
  t.laps = std::clamp(t.laps + val, 1, 1000);
  if (IsFreeMode() && val >= 0 && val <= 4) PlayerPrefs::SetInt(RaceSettings::kLaps, val + 1);
  UpdateUI();
}

void MenuManager::AdjustAiCount(int val) {
  if (menuTracks.empty()) return;
  MenuTrack& t = menuTracks[trackIndex];
  // std::clamp needs its upper bound to be no lower than the lower one, so maxOpponents must not
  // be negative.
  t.aiCount = std::clamp(t.aiCount + val, 0, maxOpponents);
  if (IsFreeMode() && val >= 0 && val <= 4) PlayerPrefs::SetInt(RaceSettings::kOpponents, val + 1);
  UpdateUI();
}

void MenuManager::AdjustAiDifficulty(int val) {
  aiDiffIndex = std::clamp(aiDiffIndex + val, 1, 4);
  // Choices count from 1 and the enum from 0: 2 becomes Easy, 4 becomes Hard. The range check
  // keeps the cast within the enum.
  if (!menuTracks.empty() && val >= 1 && val <= 4)
    menuTracks[trackIndex].aiDifficulty = static_cast<AIDifficulty>(val - 1);
  if (IsFreeMode()) PlayerPrefs::SetInt(RaceSettings::kAiDifficulty, val);
  UpdateUI();
}

void MenuManager::SetRaceType(const std::string& racetype) {
  PlayerPrefs::SetString(RaceSettings::kRaceType, racetype);
  UpdateUI();
}

// `no` counts from 0: for 2, GameManager holds 3 while CurrentTrackNumber holds 2.
void MenuManager::SetEnviromentTrackNumber(int no) {
  GameManager::Instance().CurrentTrack = no + 1;
  CurrentTrackNumber = no;
  UpdateUI();
}

void MenuManager::Play() {
  if (menuTracks.empty() || menuVehicles.empty()) return;
  state = State::Loading;
  UpdateUI();
  const MenuTrack& t = menuTracks[trackIndex];
  // The car and the race settings are handed over before the load starts, so they are in place
  // when the race scene comes up.
  PlayerPrefs::SetString(RaceSettings::kPlayerVehicle, menuVehicles[vehicleIndex].resourceName);
  ReadyTrackRace(t, trackIndex);
  StartCoroutine(LoadWithBar(t.sceneName, false));
}

// The name is taken by value because the coroutine outlives the call that started it, and a
// reference could dangle after the first wait.
Routine MenuManager::LoadWithBar(std::string sceneName, bool endless) {
  async = SceneManager::LoadSceneAsync(sceneName);
  if (!async) {
    // The engine has logged which scene is missing; the menu stays usable.
    LoadFailed(endless);
    co_return;
  }
  if (!endless)
    AnalyticsBridge::Event("level_selection_closed", "level_selection_closed", "closed");
  // The local copy keeps this operation alive across frames even if `async` is replaced meanwhile.
  auto op = async;
  while (!op->isDone()) {
    if (loadingBar) loadingBar->fillAmount = op->progress();
    co_await NextFrame();
  }
}

// Leaves Loading for the screen the load belongs to: mode selection for the endless run, track
// selection for a race.
void MenuManager::LoadFailed(bool endless) {
  state = endless ? State::ModeSelect : State::TrackSelect;
  UpdateUI();
}

void MenuManager::ShowAds() {
  Kbr_AdsManager::ShowInterstitial(0);
  Kbr_AdsManager::ShowBanner(0);
}

void MenuManager::OnClickRateUsBtn() {
  StoreLinks::Open(rateUsUrl, "game's store page");
}

void MenuManager::OnClickMoreGameBtn() {
  StoreLinks::Open(moreGamesUrl, "more-games page");
}
