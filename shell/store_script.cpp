/*
 * Connects the store's buttons to the progress record, the coin balance and outside pages.
 * Handlers that change something do so first and call SaveProgress last, so the save includes the
 * change. Those of StoreScript that unlock or remove ads dereference the record unchecked and need
 * it to exist.
 */
#include "shell/store_script.h"

#include "shell/currency_store.h"
#include "shell/kbr_save_load.h"
#include "shell/save_data.h"
#include "shell/store_links.h"
#include "shell/unlocks.h"

void StoreScript::OnEnable() {
  ShowCoins();
}

void StoreScript::ShowCoins() {
  if (Cointxt) Cointxt->text = std::to_string(CurrencyStore::Get());
}

void StoreScript::OnClickRemoveAdsBtn() {
  SaveData::Instance->RemoveAds = true;
  Kbr_SaveLoad::SaveProgress();
}

void StoreScript::OnClickUnlockLevels() {
  Unlocks::AllTracks(*SaveData::Instance);
  Kbr_SaveLoad::SaveProgress();
}

void StoreScript::OnClickUnlockCars() {
  Unlocks::AllCars(*SaveData::Instance);
  Kbr_SaveLoad::SaveProgress();
}

void StoreScript::OnClickUnlockEverythingBtn() {
  Unlocks::Everything(*SaveData::Instance);
  Kbr_SaveLoad::SaveProgress();
}

void StoreScript::OnClickAddCoins(int amount) {
  CurrencyStore::Add(amount);
  // Reads the balance again instead of adding `amount` to the label, so the label shows what the
  // store really holds.
  ShowCoins();
  Kbr_SaveLoad::SaveProgress();
}

void StoreScript::OnClickMoreGameBtn() {
  StoreLinks::Open(moreGamesUrl, "more-games page");
}

void StoreScript::OnClickRateUsBtn() {
  StoreLinks::Open(rateUsUrl, "game's store page");
}

void EndlessUnlockController::UnlockAllContent() {
  if (!SaveData::Instance) return;  // no record loaded yet: nothing to unlock into
  Unlocks::Everything(*SaveData::Instance);
  Kbr_SaveLoad::SaveProgress();
}
