#include "shell/unlocks.h"

#include <algorithm>
#include <vector>

#include "shell/save_data.h"

namespace Unlocks {

namespace {

// A fresh record lists every car and track the game has; a list saved by an older game
// can be shorter, and "all" must reach the ones it does not list too.
void SetAll(std::vector<bool>& flags, size_t gameHas, bool value) {
  flags.resize(std::max(flags.size(), gameHas));
  std::fill(flags.begin(), flags.end(), value);
}

}  // namespace

void AllCars(SaveData& data) {
  SetAll(data.Player_Locked, SaveData().Player_Locked.size(), false);
  data.UnlockCars = true;
}

void AllTracks(SaveData& data) {
  SetAll(data.unlockedLevel, SaveData().unlockedLevel.size(), true);
  // The car menu opens tracks 0..Level-1 whatever the list says: Level covers them all.
  data.Level = std::max(data.Level, static_cast<int>(data.unlockedLevel.size()));
  data.UnlockTracks = true;
}

void Everything(SaveData& data) {
  data.RemoveAds = true;
  AllTracks(data);
  AllCars(data);
  data.UnlockEverything = true;
}

}  // namespace Unlocks
