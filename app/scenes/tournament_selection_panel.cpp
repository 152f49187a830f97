/*
 * Fills the tournament panel with a row of cards, one per catalogue entry, plus a coin balance and
 * a message line. The widgets whose content changes are handed to the selection component, which
 * fills them in and handles ENTER; fees and prizes are not written here.
 */
#include "app/scenes/tournament_selection_panel.h"

#include <string>

#include "app/scenes/menu_widgets.h"
#include "tournament/tournament_manager.h"
#include "tournament/tournament_selection.h"

using namespace engine;
using namespace content::widgets;

namespace content {

namespace {

constexpr float kCardWidth = 340;
constexpr float kCardGap = 40;

// Captions are left out of the card record, as their text is fixed.
Text& Caption(GameObject& parent, const std::string& name, const std::string& text, Vector2 pos) {
  Text& t = Label(parent, name, text, pos, {kCardWidth - 40, 30}, 20);
  t.color = {0.75f, 0.8f, 0.9f, 1};
  return t;
}

}  // namespace

TournamentSelection& BuildTournamentSelection(GameObject& panel,
                                              const TournamentManager& catalogue) {
  auto& selection = panel.AddComponent<TournamentSelection>();
  CoinIcon(panel, {440, -300}, 36);
  Text& coins =
      Label(panel, "TournamentCoins", "0", {550, -300}, {180, 50}, 30, TextAnchor::MiddleLeft);
  selection.AllCoinTxt.push_back(&coins);

  // One card, and one button, per tournament of the catalogue: the button pays the fee of the
  // tournament its card shows.
  const int count = static_cast<int>(catalogue.tournaments.size());
  // Centres the row on x = 0: three cards, 380 apart, start at -(2 * 380) / 2 = -380 and follow at
  // 0 and 380. An empty catalogue builds no card.
  const float left = -(count - 1) * (kCardWidth + kCardGap) / 2;
  Ref<TournamentSelection> self(&selection);
  for (int i = 0; i < count; ++i) {
    const float x = left + i * (kCardWidth + kCardGap);
    GameObject& card = Panel(panel, "TournamentCard" + std::to_string(i), {x, -60},
                             {kCardWidth, 400}, palette::kPanel);
    TournamentSelectionCard c;
    c.title = &Label(card, "Title", "", {0, 165}, {kCardWidth - 20, 50}, 26);
    c.title->bold = true;
    c.prizeTrophy = &MakeImage(card, "PrizeTrophy", {0, 75}, {110, 110}, palette::kText);
    Caption(card, "EntryFeeCaption", "ENTRY FEE", {-80, -20});
    c.entryFeeText = &Label(card, "EntryFee", "", {-80, -55}, {150, 44}, 32);
    Caption(card, "RewardCaption", "PRIZE", {80, -20});
    c.rewardText = &Label(card, "Reward", "", {80, -55}, {150, 44}, 32);
    c.rewardText->color = palette::kGold;
    // `i` is captured by value, so each button keeps its own index, which matches the catalogue's
    // order and the place of its card in `selection.tournaments`.
    c.tournamentSelectBtn = &MakeButton(
        card, "EnterTournament(" + std::to_string(i) + ")", "ENTER", {0, -145}, {220, 70},
        [self, i] {
          if (self) self->EnterTournament(i);
        },
        palette::kAccent, 30);
    selection.tournaments.push_back(c);
  }
  selection.infoText = &Label(panel, "InfoText", "", {0, -300}, {760, 50}, 30);
  return selection;
}

}  // namespace content
