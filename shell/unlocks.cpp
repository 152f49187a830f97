#include "shell/unlocks.h"

#include "shell/save_data.h"

namespace Unlocks {

void AllCars(SaveData& data) {
  for (size_t i = 0; i < data.Player_Locked.size(); ++i) data.Player_Locked[i] = false;
  data.UnlockCars = true;
}

void AllTracks(SaveData& data) {
  data.Level = kAllTracksLevel;
  data.UnlockTracks = true;
}

void Everything(SaveData& data) {
  data.RemoveAds = true;
  AllTracks(data);
  AllCars(data);
  data.UnlockEverything = true;
}

}  // namespace Unlocks
