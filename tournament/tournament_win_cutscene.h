// The trophy presentation of a won tournament: the player's car put at a spot of its own,
// still and out of the player's hands, beside the trophy of the tournament won.
#pragma once

#include <vector>

#include "platform/scene.h"

class TournamentWinCutscene : public engine::Behaviour {
 public:
  engine::Ref<engine::GameObject> player;  // found by the tag "Player"
  engine::Ref<engine::Transform> playerSpawnPoint;
  // One per catalogue tournament, by index.
  std::vector<engine::Ref<engine::GameObject>> trophies;

  void Awake() override;
  // Stages the presentation each time it is shown.
  void OnEnable() override;

 private:
  void FindPlayer();
};
