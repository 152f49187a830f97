/*
 * Matches the saved car list to the scene's by name, writes the result back to the save record,
 * then copies lock flags onto the scene's cars. Names are compared only when the two counts
 * differ; with equal counts the saved list stays as it is.
 */
#include "shell/player_data_handler.h"

#include <algorithm>

#include "shell/kbr_save_load.h"

namespace {

std::vector<PlayerStats> StatsOf(const std::vector<PlayerAttributes>& cars) {
  std::vector<PlayerStats> out;
  out.reserve(cars.size());
  for (const PlayerAttributes& car : cars) out.push_back(PlayerStats{car.Name, car.Locked});
  return out;
}

}  // namespace

std::vector<PlayerStats> PlayerDataHandler::giveUnique(const std::vector<PlayerStats>& Small,
                                                       const std::vector<PlayerStats>& Big) {
  std::vector<PlayerStats> out;
  for (const PlayerStats& b : Big) {
    bool known = std::any_of(Small.begin(), Small.end(),
                             [&](const PlayerStats& s) { return s.Name == b.Name; });
    if (!known) out.push_back(b);
  }
  return out;
}

std::vector<PlayerAttributes>& PlayerDataHandler::CheckSaveDataPlayers(
    std::vector<PlayerAttributes>& Players) {
  // The lines below dereference the record, so a default one is made when none exists.
  if (!SaveData::Instance) SaveData::Instance = std::make_unique<SaveData>();
  std::vector<PlayerStats> saved = SaveData::Instance->Players;
  if (saved.empty()) {
    saved = StatsOf(Players);
  } else if (Players.size() > saved.size()) {
    // New cars go to the end, so saved entries keep their positions: saved A, B against scene A,
    // B, C gives A, B, C.
    for (PlayerStats& added : giveUnique(saved, StatsOf(Players))) saved.push_back(added);
  } else if (Players.size() < saved.size()) {
    // The roles are swapped here to find saved names the scene lacks: saved A, B, C against scene
    // A, B drops C.
    for (const PlayerStats& gone : giveUnique(StatsOf(Players), saved)) {
      auto it = std::find_if(saved.begin(), saved.end(),
                             [&](const PlayerStats& s) { return s.Name == gone.Name; });
      if (it != saved.end()) saved.erase(it);
    }
  }
  SaveData::Instance->Players = saved;
  Kbr_SaveLoad::SaveProgress();

  // Only a car at the same position in scene and save takes the saved lock state.
  for (size_t i = 0; i < saved.size() && i < Players.size(); ++i)
    if (Players[i].Name == saved[i].Name) Players[i].Locked = saved[i].Lock;
  return Players;
}
