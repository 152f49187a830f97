// The car menu's purchases with coins and its unlock buttons.
#include "platform/settings.h"
#include "shell/currency_store.h"
#include "shell/kbr_save_load.h"
#include "shell/menu_manager.h"
#include "shell/save_data.h"
#include "shell/unlocks.h"

using namespace engine;

// Texts and the cancel button are set before the panel is shown. Each widget is optional: one the
// scene left unset is skipped, and the rest still work.
void MenuManager::ShowPrompt(const std::string& title, const std::string& message, bool canCancel) {
  if (prompt.title) prompt.title->text = title;
  if (prompt.message) prompt.message->text = message;
  if (prompt.cancelButton) prompt.cancelButton->SetActive(canCancel);
  if (promptPanel) promptPanel->SetActive(true);
}

// Opens the prompt and charges nothing; the coins move in AcceptPrompt, which reads `state` and
// the current index again. Both switches must therefore cover the same screens.
void MenuManager::Buy() {
  PlayButtonSound();
  int price = 0;
  const char* what = nullptr;
  switch (state) {
    case State::VehicleSelect:
      if (menuVehicles.empty()) return;
      price = menuVehicles[vehicleIndex].price;
      what = "vehicle";
      break;
    case State::TrackSelect:
      if (menuTracks.empty()) return;
      price = menuTracks[trackIndex].price;
      what = "track";
      break;
    case State::Customize:
      price = CustomizeTotal();
      break;
    default:
      return;
  }
  // A balance equal to the price is enough: 500 coins for a price of 500 leads to the confirm
  // prompt, 499 to the notice. `what` stays null on the customise screen and picks the general
  // wording.
  if (CurrencyStore::Get() < price) {
    ShowPrompt("NOT ENOUGH CURRENCY",
               what ? std::string("You do not have enough currency to buy this ") + what
                    : "You do not have enough currency to make this purchase",
               false);
  } else {
    ShowPrompt("CONFIRM ACTION",
               what ? std::string("Do you really want to purchase this ") + what + "?"
                    : "Do you really want to make this purchase?",
               true);
  }
}

namespace {

// Pays for a locked car or track the balance covers and marks it bought; false when nothing
// was bought.
template <class Item>
bool PayFor(Item& item) {
  // The balance is checked again here because accepting the notice also ends up in this function.
  // An item already unlocked is never paid for twice.
  if (item.unlocked || CurrencyStore::Get() < item.price) return false;
  CurrencyStore::Deduct(item.price);
  item.unlocked = true;
  PlayerPrefs::SetInt(item.name + "Unlocked", 1);
  return true;
}

}  // namespace

void MenuManager::AcceptPrompt() {
  // The accept button also closes the "not enough" notice: nothing is bought then.
  SaveData& data = *SaveData::Instance;
  switch (state) {
    case State::VehicleSelect:
      // The save vector may be shorter than the scene's list, so the index is checked before
      // writing. Player_Locked holds true for locked, the opposite sense of unlockedLevel below,
      // hence false here and true there.
      if (!menuVehicles.empty() && PayFor(menuVehicles[vehicleIndex]) &&
          vehicleIndex < static_cast<int>(data.Player_Locked.size()))
        data.Player_Locked[vehicleIndex] = false;
      break;
    case State::TrackSelect:
      if (!menuTracks.empty() && PayFor(menuTracks[trackIndex]) &&
          trackIndex < static_cast<int>(data.unlockedLevel.size()))
        data.unlockedLevel[trackIndex] = true;
      break;
    case State::Customize: {
      int total = CustomizeTotal();
      // Leaving the switch here keeps the pending choices and writes nothing; the prompt still
      // closes below.
      if (CurrencyStore::Get() < total) break;
      if (total > 0) CurrencyStore::Deduct(total);
      if (!menuVehicles.empty()) {
        const std::string& name = menuVehicles[vehicleIndex].name;
        // An index of -1 means no new choice, so the stored paint or rims stay as they were.
        if (pendingPaint_ >= 0) PlayerPrefs::SetInt(name + "Paint", pendingPaint_);
        if (pendingRims_ >= 0) PlayerPrefs::SetInt(name + "Rims", pendingRims_);
      }
      Back();
      break;
    }
    default:
      break;
  }
  Kbr_SaveLoad::SaveProgress();
  UpdateUI();
  if (promptPanel) promptPanel->SetActive(false);
}

// Cancelling on the customise screen also drops the unpaid preview, before the refresh draws the
// screen.
void MenuManager::ClosePromptPanel() {
  if (promptPanel) promptPanel->SetActive(false);
  if (state == State::Customize) RevertCustomization();
  UpdateUI();
}

// Opens the current car without touching the coins, in both the menu's list and the save record.
void MenuManager::unlockCar() {
  if (menuVehicles.empty()) return;
  menuVehicles[vehicleIndex].unlocked = true;
  SaveData& data = *SaveData::Instance;
  if (vehicleIndex < static_cast<int>(data.Player_Locked.size()))
    data.Player_Locked[vehicleIndex] = false;
  Kbr_SaveLoad::SaveProgress();
  Ref<MenuManager> self(this);
  // The menu may be gone when the delay ends, so the callback holds a checked reference instead of
  // a bare `this`.
  StartCoroutine(AfterSeconds(0.1f, [self] {
    if (self) self->UpdateUI();
  }));
}

void MenuManager::unlockAllCars(GameObject* obj) {
  Unlocks::AllCars(*SaveData::Instance);
  FinishUnlockAll(obj);
}

void MenuManager::unlockAllTracks(GameObject* obj) {
  Unlocks::AllTracks(*SaveData::Instance);
  FinishUnlockAll(obj);
}

// Saves, hides the unlock button a moment later and shows what is now open.
void MenuManager::FinishUnlockAll(GameObject* button) {
  Kbr_SaveLoad::SaveProgress();
  Ref<GameObject> target(button);
  StartCoroutine(AfterSeconds(0.1f, [target] { SetActive(target, false); }));
  // MergeLocks brings the record's unlocks back into the menu's lists, so it has to run before
  // UpdateUI reads them.
  MergeLocks();
  UpdateUI();
}
