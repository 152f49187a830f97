// The car menu's tournament panel: one card per catalogue tournament (title, entry fee,
// prize, trophy), the entry fee checked and paid, the selected tournament started and the
// race scene loaded; the panel's coin labels follow the balance while it is shown.
#pragma once

#include <string>
#include <vector>

#include "platform/events.h"
#include "platform/scene.h"
#include "platform/ui_widgets.h"

class TournamentTree;

struct TournamentSelectionCard {
  engine::Ref<engine::Text> title;
  engine::Ref<engine::Button> tournamentSelectBtn;
  engine::Ref<engine::Text> entryFeeText;
  engine::Ref<engine::Text> rewardText;
  engine::Ref<engine::Image> prizeTrophy;
};

class TournamentSelection : public engine::Behaviour {
 public:
  static constexpr const char* kNotEnough = "You don't have enough currency yet!";

  engine::Ref<engine::GameObject> RaceBtn;  // reference only
  std::vector<engine::Ref<engine::Text>> AllCoinTxt;
  std::vector<TournamentSelectionCard> tournaments;  // card i shows catalogue entry i
  engine::Ref<engine::Text> infoText;
  engine::Ref<TournamentTree> tournamentTreeScreen;  // reference only

  // Raised each time the cards are refreshed.
  static inline engine::Event<> CoinUpdate;

  void UpdateUi();
  void UpdateCointxt();
  void SelectTournamentAtIndex(int index);
  void StartSelectedTournament(int amount);
  // A card's button: selects catalogue entry `index` and pays that entry's own fee, so the
  // fee shown and the fee charged are one number.
  void EnterTournament(int index);

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  // The scene the car menu's Play would load, when there is a car menu that can play.
  std::string PlayScene() const;
  void Unsubscribe();

  engine::EventHandle coinHandle_ = 0;
};
