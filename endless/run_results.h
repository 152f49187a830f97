// The end screen's figures: distance, coins collected, checkpoints and the best distance so
// far, filled in from the run controller when the screen shows. The head-up display goes,
// so the road where the run ended shows behind the figures.
#pragma once

#include "platform/scene.h"
#include "platform/ui_widgets.h"

class RunResults : public engine::Behaviour {
 public:
  engine::Ref<engine::Text> distanceText, coinsText, checkpointsText, bestText;
  engine::Ref<engine::GameObject> newBestMarker;
  engine::Ref<engine::GameObject> hud;

  void OnEnable() override;
};
