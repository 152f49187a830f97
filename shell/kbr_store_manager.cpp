/*
 * Sells listed items for coins and keeps the coin figures on screen in step with the balance. A
 * purchase passes its checks, changes the balance and the owned count, saves, then redraws the
 * labels. The store screen rewrites its own balance every frame, while the separate label
 * component waits for two coin events and must drop both subscriptions before it goes away, since
 * its handlers hold a pointer to it.
 */
#include "shell/kbr_store_manager.h"

#include "platform/audio.h"
#include "platform/time.h"
#include "shell/currency_store.h"
#include "shell/helper.h"
#include "shell/kbr_save_load.h"
#include "shell/menu_manager.h"
#include "shell/owned_items.h"
#include "shell/save_data.h"
#include "tournament/tournament_selection.h"

using namespace engine;

void Kbr_StoreManager::Start() {
  for (VirtualItem& item : VirtualItems) {
    if (!item.ItemButton) continue;
    GameObject& button = item.ItemButton->gameObject();
    if (GameObject* name = Helper::FindChild(button, "Name"))
      if (auto* text = name->GetComponent<Text>()) text->text = item.Name;
    if (GameObject* price = Helper::FindChild(button, "Price"))
      if (auto* text = price->GetComponent<Text>()) text->text = std::to_string(item.Price);
    if (GameObject* icon = Helper::FindChild(button, "Icon"))
      if (auto* image = icon->GetComponent<Image>()) image->sprite = item.Icon;
  }
  UpdateOwned();
}

void Kbr_StoreManager::LateUpdate() {
  UpdateCoins();
}

void Kbr_StoreManager::PurchaseVirtualItem(int id) {
  if (id < 0 || id >= static_cast<int>(VirtualItems.size())) return;
  const VirtualItem& item = VirtualItems[id];
  // Both refusals come before anything changes, so a refused purchase takes no coins and writes no
  // save.
  if (item.KeptForGood && OwnedItems::Count(item.ItemKey) > 0) return;
  if (!CoinsCheck(item.Price)) return;
  CurrencyStore::Deduct(item.Price);
  OwnedItems::Add(item.ItemKey, item.AmountToGive);
  // Runs after both changes, so that this save cannot fall between taking the price and giving the
  // item.
  Kbr_SaveLoad::SaveProgress();
  UpdateCoins();
  UpdateOwned();
}

void Kbr_StoreManager::UpdateOwned() {
  for (VirtualItem& item : VirtualItems) {
    if (!item.ItemButton) continue;
    int owned = OwnedItems::Count(item.ItemKey);
    bool kept = item.KeptForGood && owned > 0;
    // Three owned reads "OWNED: 3", an owned upgrade reads just "OWNED", and none owned clears the
    // label.
    if (GameObject* label = Helper::FindChild(item.ItemButton->gameObject(), "Owned"))
      if (auto* text = label->GetComponent<Text>())
        text->text = kept ? "OWNED" : owned > 0 ? "OWNED: " + std::to_string(owned) : "";
    item.ItemButton->interactable = !kept;
  }
}

bool Kbr_StoreManager::CoinsCheck(int amount) const {
  return CurrencyStore::Get() >= amount;
}

void Kbr_StoreManager::UpdateCoins() {
  if (Coins) Coins->text = std::to_string(CurrencyStore::Get());
}

void Kbr_StoreManager::CloseStore() {
  Time::SetTimeScale(1);
  // Closing the store must not switch on the sound the player turned off.
  AudioListener::SetPause(SaveData::Instance && !SaveData::Instance->UseAudio);
  gameObject().SetActive(false);
}

void AssignCoins::Start() {
  menuHandle_ = MenuManager::CoinUpdate.Subscribe([this] { UpdateCointxt(); });
  tournamentHandle_ = TournamentSelection::CoinUpdate.Subscribe([this] { UpdateCointxt(); });
}

void AssignCoins::Unsubscribe() {
  if (menuHandle_) MenuManager::CoinUpdate.Unsubscribe(menuHandle_);
  if (tournamentHandle_) TournamentSelection::CoinUpdate.Unsubscribe(tournamentHandle_);
  // Zero marks a handle as not subscribed, so a second call, as when OnDestroy follows OnDisable,
  // does nothing.
  menuHandle_ = 0;
  tournamentHandle_ = 0;
}

void AssignCoins::OnDisable() {
  Unsubscribe();
}
void AssignCoins::OnDestroy() {
  Unsubscribe();
}

void AssignCoins::UpdateCointxt() {
  std::string balance = std::to_string(CurrencyStore::Get());
  for (auto& label : AllCoinTxt)
    if (label) label->text = balance;
}
