// The two result panels of a tournament race: the race-result panel (the two entries of the
// race just run, winner and runner-up) and the tournament-result panel (the same with the
// prize amounts, the trophy and a typed congratulation). The prize itself is paid at the won
// final by the race's tournament flow; the panel only shows it.
#pragma once

#include "platform/scene.h"
#include "platform/ui_widgets.h"

class TournamentCompleteScreen : public engine::Behaviour {
 public:
  bool isRaceCompleteScreen = true;
  engine::Ref<engine::Image> racer1_avatar;
  engine::Ref<engine::Text> racer1_racerName, racer1_winStatus, racer1_prizeText;
  engine::Ref<engine::Image> racer2_avatar;
  engine::Ref<engine::Text> racer2_racerName, racer2_winStatus, racer2_prizeText;
  engine::Ref<engine::Image> winTrophy;
  engine::Ref<engine::Text> winRemarks;
  float remarksTypingSeconds = 1;

  // Whether the panel has been filled with a result.
  bool filled() const { return filled_; }

  // Fills the panel once, on its first activation (it is kept inactive until then).
  void Start() override;

 private:
  void Fill();
  bool filled_ = false;
};
