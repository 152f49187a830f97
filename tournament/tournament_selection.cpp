/*
 * Runs the menu panel where a tournament is picked and paid for. Showing the panel reseeds the
 * brackets, fills the cards and subscribes to balance changes; hiding or destroying it
 * unsubscribes. EnterTournament selects an entry and passes its fee to StartSelectedTournament,
 * which checks the balance, the selection and the race scene before it takes coins, starts the
 * tournament and lets the car menu play.
 */
#include "tournament/tournament_selection.h"

#include "platform/engine.h"
#include "platform/log.h"
#include "shell/currency_store.h"
#include "shell/helper.h"
#include "shell/menu_manager.h"
#include "tournament/tournament_manager.h"

using namespace engine;

namespace {
const Color kRed{1, 0, 0, 1};
constexpr float kMessageSeconds = 1.5f;
}  // namespace

void TournamentSelection::OnEnable() {
  Debug::Log("in TournamentSelection OnEnable===================");
  // Subscribed while shown: a panel hidden once and shown again still follows the balance.
  if (!coinHandle_) coinHandle_ = MenuManager::CoinUpdate.Subscribe([this] { UpdateCointxt(); });
  // This resets the brackets of all tournaments each time the panel is shown, not just the
  // selected one.
  if (TournamentManager* manager = TournamentManager::Instance()) manager->PopulateMeta();
  UpdateUi();
}

void TournamentSelection::OnDisable() {
  Unsubscribe();
}

void TournamentSelection::OnDestroy() {
  Unsubscribe();
}

// Hiding and destroying both end up here; the zeroed handle makes the second call do nothing and
// lets OnEnable subscribe again.
void TournamentSelection::Unsubscribe() {
  if (coinHandle_) MenuManager::CoinUpdate.Unsubscribe(coinHandle_);
  coinHandle_ = 0;
}

void TournamentSelection::UpdateUi() {
  // This is the panel's own event, not MenuManager's. The subscription in OnEnable calls
  // UpdateCointxt, not UpdateUi, so a balance change rewrites the labels without raising this
  // event.
  CoinUpdate.Raise();
  UpdateCointxt();
  TournamentManager* manager = TournamentManager::Instance();
  if (!manager) return;
  for (size_t i = 0; i < tournaments.size(); ++i) {
    // Cards pair with tournaments by position. With 4 cards and 3 tournaments, cards 0 to 2 are
    // filled and the loop stops with an error at card 3.
    if (i >= manager->tournaments.size()) {
      Debug::LogError("[TournamentSelection] Card " + std::to_string(i) +
                      " has no tournament in the catalogue.");
      break;
    }
    const Tournament& t = manager->tournaments[i];
    TournamentSelectionCard& card = tournaments[i];
    if (card.title) card.title->text = t.title;
    if (card.entryFeeText) card.entryFeeText->text = std::to_string(t.entryFeeCoins);
    if (card.rewardText) card.rewardText->text = std::to_string(t.winPrizeCoins);
    if (card.prizeTrophy) card.prizeTrophy->sprite = t.winPrizeTrophy;
  }
}

void TournamentSelection::UpdateCointxt() {
  Debug::Log("....Assign Coins.....");
  const std::string balance = std::to_string(CurrencyStore::Get());
  for (auto& label : AllCoinTxt)
    if (label) label->text = balance;
}

void TournamentSelection::SelectTournamentAtIndex(int index) {
  if (TournamentManager* manager = TournamentManager::Instance()) manager->SelectTournament(index);
}

void TournamentSelection::EnterTournament(int index) {
  TournamentManager* manager = TournamentManager::Instance();
  // Checked before selecting, so a bad index leaves the earlier choice in place.
  if (!manager || index < 0 || index >= static_cast<int>(manager->tournaments.size())) {
    Debug::LogError("[TournamentSelection] No tournament " + std::to_string(index) +
                    " in the catalogue.");
    return;
  }
  SelectTournamentAtIndex(index);
  StartSelectedTournament(manager->tournaments[index].entryFeeCoins);
}

// An empty string means the menu cannot play: no menu, no tracks, no vehicles, or a track index
// out of range.
std::string TournamentSelection::PlayScene() const {
  MenuManager* menu = FindObjectOfType<MenuManager>();
  if (!menu || menu->menuTracks.empty() || menu->menuVehicles.empty()) return "";
  if (menu->trackIndex < 0 || menu->trackIndex >= static_cast<int>(menu->menuTracks.size()))
    return "";
  return menu->menuTracks[menu->trackIndex].sceneName;
}

void TournamentSelection::StartSelectedTournament(int amount) {
  // A balance equal to the fee is enough: 500 coins enter a 500 coin tournament and leave 0.
  if (CurrencyStore::Get() < amount) {
    Debug::Log("Not Currency");
    if (infoText) Helper::ShowMessage(*infoText, kNotEnough, kRed, kMessageSeconds);
    return;
  }
  Tournament* selected = TournamentManager::SelectedOrNull();
  if (!selected) {
    Debug::LogError("[TournamentSelection] No tournament is selected.");
    return;
  }
  // The fee is taken only for a race that can load: a fee spent on a scene that is not
  // there would be lost.
  const std::string scene = PlayScene();
  if (scene.empty() || Engine::Current().catalogue().IndexOf(scene) < 0) {
    Debug::LogError("[TournamentSelection] The race scene '" + scene +
                    "' cannot be loaded; no entry fee taken.");
    if (infoText)
      Helper::ShowMessage(*infoText, "The race cannot be loaded.", kRed, kMessageSeconds);
    return;
  }
  CurrencyStore::Deduct(amount);
  selected->StartTournament();
  Debug::Log("Ok");
  // Refreshed after the deduction so that the labels show the reduced balance; Play comes last
  // because it leaves the menu.
  UpdateUi();
  if (MenuManager* menu = FindObjectOfType<MenuManager>()) menu->Play();
}
