/*
 * Steps through the cars in Players, sells the locked ones and passes the chosen index to the next
 * scene. The field current names the car on show, and ShowCurrent redraws the whole screen from
 * it. Next, Previous and BuyWithCoins change the state first and then call ShowCurrent, so the
 * display has one place to stay correct. PlayLevel stores current in GameManager and starts the
 * delayed load, whose progress Update follows through async.
 */
#include "race/kbr_player_selection.h"

#include <algorithm>
#include <string>

#include "platform/audio.h"
#include "platform/scene_manager.h"
#include "platform/time.h"
#include "race/scene_loading.h"
#include "shell/currency_store.h"
#include "shell/kbr_save_load.h"
#include "shell/player_data_handler.h"

using namespace engine;

namespace {

void Show(const Ref<GameObject>& object, bool shown) {
  if (object) object->SetActive(shown);
}

void Show(const Ref<Button>& button, bool shown) {
  if (button) button->gameObject().SetActive(shown);
}

// Stats run on a scale of 100, so 75 fills three quarters of the bar.
void Fill(const Ref<Image>& bar, int stat) {
  if (bar) bar->fillAmount = static_cast<float>(stat) / 100.0f;
}

}  // namespace

void Kbr_PlayerSelection::InitializeGame() {
  ::InitializeGame();
}

void Kbr_PlayerSelection::Start() {
  Time::SetTimeScale(1);
  if (Selection_UI.FillBar) Selection_UI.FillBar->fillAmount = 0;
  Show(Selection_UI.LoadingScreen, false);
  if (!GameManager::Instance().Initialized) InitializeGame();
  // Sound follows the player's choice rather than coming on here.
  AudioListener::SetPause(SaveData::Instance && !SaveData::Instance->UseAudio);
  // The list is replaced before the first draw because ShowCurrent takes the lock, price and stats
  // from it.
  Players = PlayerDataHandler::CheckSaveDataPlayers(Players);
  current = 0;
  ShowCurrent();
}

void Kbr_PlayerSelection::Update() {
  scene_loading::FollowLoad(async, Selection_UI.FillBar.get());
}

void Kbr_PlayerSelection::Next() {
  if (current + 1 >= static_cast<int>(Players.size())) return;
  ++current;
  ShowCurrent();
}

void Kbr_PlayerSelection::Previous() {
  if (current <= 0) return;
  --current;
  ShowCurrent();
}

void Kbr_PlayerSelection::ShowCurrent() {
  if (Players.empty()) return;
  // Keeps the index below valid if current was set from outside: with 4 cars, 7 becomes 3 and -1
  // becomes 0.
  current = std::clamp(current, 0, static_cast<int>(Players.size()) - 1);
  const PlayerAttributes& p = Players[current];
  for (int i = 0; i < static_cast<int>(Players.size()); ++i)
    Show(Players[i].PlayerObject, i == current);
  Selection_Elements& ui = Selection_UI;
  // ShowCurrent adds its listeners anew on each redraw. Without this clearing, one press after
  // three redraws would call BuyWithCoins three times, and each call can deduct the price.
  if (ui.PurchaseButtonWithCoins) ui.PurchaseButtonWithCoins->onClick.RemoveAllListeners();
  if (ui.BuyButton) ui.BuyButton->onClick.RemoveAllListeners();
  Fill(ui.Speed_Bar, p.Speed);
  Fill(ui.Handling_Bar, p.Handling);
  Fill(ui.Acceleration_Bar, p.Acceleration);
  Show(ui.PurchaseDialog, false);
  if (p.UnlockThroughCoins && ui.PurchaseButtonWithCoins) {
    Show(ui.PurchaseButtonWithCoins, true);
    Transform& button = ui.PurchaseButtonWithCoins->transform();
    if (button.childCount() > 0)
      if (auto* price = button.GetChild(0)->gameObject().GetComponent<Text>())
        price->text = std::to_string(p.CoinsPrice);
  }
  Ref<Kbr_PlayerSelection> self(this);
  if (ui.BuyButton)
    ui.BuyButton->onClick.AddListener([self] {
      if (self) Show(self->Selection_UI.PurchaseDialog, true);
    });
  if (ui.PurchaseButtonWithCoins)
    ui.PurchaseButtonWithCoins->onClick.AddListener([self] {
      if (self) self->BuyWithCoins();
    });
  if (ui.NameText) ui.NameText->text = p.Name;
  if (ui.InfoText) ui.InfoText->text = p.Locked ? p.Info : "";
  // PlayLevel does not look at Locked itself; it counts on the play button being hidden for a
  // locked car.
  Show(ui.PlayBtn, !p.Locked);
  Show(ui.BuyButton, p.Locked);
  // At the first car the next arrow depends on there being a second one, so a single car shows
  // neither arrow.
  if (current == 0) {
    Show(ui.PrevBtn, false);
    Show(ui.NextBtn, Players.size() > 1);
  } else {
    Show(ui.PrevBtn, true);
    Show(ui.NextBtn, current < static_cast<int>(Players.size()) - 1);
  }
}

void Kbr_PlayerSelection::BuyWithCoins() {
  if (Players.empty()) return;
  PlayerAttributes& p = Players[current];
  if (!p.UnlockThroughCoins || CurrencyStore::Get() < p.CoinsPrice) return;
  CurrencyStore::Deduct(p.CoinsPrice);
  // The saved entries are matched by name: their order need not be the scene's.
  std::vector<PlayerStats>& saved = SaveData::Instance->Players;
  auto entry = std::find_if(saved.begin(), saved.end(),
                            [&](const PlayerStats& s) { return s.Name == p.Name; });
  if (entry != saved.end())
    entry->Lock = false;
  else
    saved.push_back(PlayerStats{p.Name, false});
  // The saved entry and this list hold the lock separately. Both are cleared, or the ShowCurrent
  // below would still draw the car as locked.
  p.Locked = false;
  Kbr_SaveLoad::SaveProgress();
  if (onBought) onBought(current);
  ShowCurrent();
}

void Kbr_PlayerSelection::PlayLevel() {
  GameManager& gm = GameManager::Instance();
  gm.SessionStatus = 1;
  gm.CurrentPlayer = current;
  Show(Selection_UI.LoadingScreen, true);
  StartCoroutine(
      scene_loading::LoadAfter(LoadingSequence ? 3.0f : 0.0f, SceneName(NextScene), &async));
}

void Kbr_PlayerSelection::BackBtn() {
  SceneManager::LoadScene(SceneName(PreviousScene));
}
