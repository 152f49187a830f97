// The race's head-up display: speed, gear, lap l/L, race time, the current and best lap, and
// the word of the moment (the countdown, GO, the finish). The scene makes the labels; this
// writes them every frame from the race manager and the player's car. A label left unset is
// skipped.
#pragma once

#include "platform/scene.h"
#include "platform/ui_widgets.h"

namespace racing {

class RaceManager;

class RaceDisplay : public engine::Behaviour {
 public:
  engine::Ref<RaceManager> race;
  engine::Ref<engine::Text> speed, gear, lap, raceTime, currentLap, bestLap, message;
  float goShownFor = 1.2f;  // s "GO!" stays up

  void LateUpdate() override;
};

}  // namespace racing
