/*
 * Forwards the run's requests to the shell's stores and services, so endless code needs none of
 * their headers. Coins take two separate paths: PayCoins goes to the currency store,
 * AddRecordCoins to the progress record, and neither calls the other.
 */
#include "endless/shell_links.h"

#include "shell/analytics_bridge.h"
#include "shell/currency_store.h"
#include "shell/game_manager.h"
#include "shell/kbr_ads_manager.h"
#include "shell/owned_items.h"
#include "shell/save_data.h"

namespace endless_links {

void EnsureProgressLoaded() {
  // The shell's own start, so the stored display settings hold here too.
  EnsureGameInitialized();
}

void PayCoins(int coins) {
  CurrencyStore::Add(coins);
}

void AddRecordCoins(int coins) {
  // Without a progress record the coins are dropped here, not kept for later.
  if (SaveData::Instance)
    SaveData::Instance->Coins = CurrencyStore::ClampedSum(SaveData::Instance->Coins, coins);
}

void SendAnalytics(const std::string& sceneName, const std::string& identifier,
                   const std::string& value) {
  AnalyticsBridge::Event(sceneName, identifier, value);
}

void ShowInterstitial() {
  Kbr_AdsManager::ShowInterstitial(0);
}

bool SoundOn() {
  return !SaveData::Instance || SaveData::Instance->UseAudio;
}

bool UseNitro() {
  // The result tells whether a charge was used, and StartRun grants its booster on that.
  return OwnedItems::Use(OwnedItems::kNitro);
}

bool OwnsShield() {
  return OwnedItems::Count(OwnedItems::kShield) > 0;
}

void UseShield() {
  OwnedItems::Use(OwnedItems::kShield);
}

bool OwnsTurbo() {
  return OwnedItems::Count(OwnedItems::kTurbo) > 0;
}

}  // namespace endless_links
