// Reconciles the saved car list with the cars a scene offers.
#pragma once

#include <vector>

#include "shell/save_data.h"

class PlayerDataHandler {
 public:
  // Brings SaveData::Instance->Players in line with the scene's cars, saves, and returns
  // the cars with Locked taken from the save where scene and save agree on the position.
  static std::vector<PlayerAttributes>& CheckSaveDataPlayers(
      std::vector<PlayerAttributes>& Players);
  // Copies of the entries of Big whose name is in no entry of Small, in Big's order.
  static std::vector<PlayerStats> giveUnique(const std::vector<PlayerStats>& Small,
                                             const std::vector<PlayerStats>& Big);
};
