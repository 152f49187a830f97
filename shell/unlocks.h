// The unlock operations the store screen, the main menu, the car menu and the endless scene
// share. They change the current progress record only; callers save.
#pragma once

class SaveData;

namespace Unlocks {

// Every car open: each Player_Locked entry false, UnlockCars true.
void AllCars(SaveData& data);
// Every track open: each unlockedLevel entry true, Level raised to the number of tracks,
// UnlockTracks true.
void AllTracks(SaveData& data);
// RemoveAds, all tracks, all cars and UnlockEverything.
void Everything(SaveData& data);

}  // namespace Unlocks
