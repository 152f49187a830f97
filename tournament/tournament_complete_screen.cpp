/*
 * Paints the result of a race onto a panel when the panel first starts. Start calls Fill, which
 * takes the selected tournament's current race and leaves the widgets alone unless that race is
 * completed and has both entries. One class serves both panels: isRaceCompleteScreen decides
 * whether names and win labels are enough, or whether the trophy, coin amounts and typed remark
 * follow. Widgets are optional, since Put and Picture pass over null references.
 */
#include "tournament/tournament_complete_screen.h"

#include <string>

#include "platform/log.h"
#include "platform/tween.h"
#include "tournament/tournament_manager.h"

using namespace engine;

namespace {

void Put(const Ref<Text>& label, const std::string& text) {
  if (label) label->text = text;
}

// A null sprite is still assigned, but the tint is turned white only when there is a picture to
// show.
void Picture(const Ref<Image>& image, const SpriteRef& sprite) {
  if (!image) return;
  image->sprite = sprite;
  if (sprite) image->color = Color::white();
}

}  // namespace

void TournamentCompleteScreen::Start() {
  Fill();
}

void TournamentCompleteScreen::Fill() {
  Tournament* selected = TournamentManager::SelectedOrNull();
  if (!selected) return;
  Tournament& t = *selected;
  const TournamentRacePtr race = t.currentRace;
  // Only a race with a result is shown: a panel started early would show the race before.
  if (!race || race->raceState != TournamentRaceState::COMPLETED || !race->racer1 ||
      !race->racer2) {
    Debug::LogWarning("[TournamentCompleteScreen] No race result to show.");
    return;
  }
  filled_ = true;
  if (!isRaceCompleteScreen) Picture(winTrophy, t.winPrizeTrophy);
  Picture(racer1_avatar, race->racer1->avatarImage);
  Put(racer1_racerName, race->racer1->name);
  Picture(racer2_avatar, race->racer2->avatarImage);
  Put(racer2_racerName, race->racer2->name);

  const std::string prize = std::to_string(t.winPrizeCoins);
  const std::string fee = std::to_string(t.entryFeeCoins);
  // Entries are shared objects, so pointer equality tells the two sides apart even when both carry
  // the same name.
  if (race->Winner() == race->racer1) {
    Put(racer1_winStatus, "WINNER");
    Put(racer2_winStatus, "Runner UP");
    if (isRaceCompleteScreen) return;
    Put(racer1_prizeText, prize);
    Put(racer2_prizeText, fee);
    if (race->racer1->isPlayer && winRemarks)
      Tween::Type(*winRemarks, "You have won " + prize + " Coins", remarksTypingSeconds)
          .SetRichText(true);
    return;
  }
  Put(racer2_winStatus, "WINNER");
  Put(racer1_winStatus, "RUNNER UP");
  if (isRaceCompleteScreen) return;
  Put(racer2_prizeText, prize);
  Put(racer1_prizeText, fee);
  // An AI entry won the final: nothing was paid, and the line says who took the prize.
  if (winRemarks)
    Tween::Type(*winRemarks, race->racer2->name + " has won " + prize + " Coins",
                remarksTypingSeconds)
        .SetRichText(true);
}
