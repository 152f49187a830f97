// The unlock operations the store screen, the main menu, the car menu and the endless scene
// share. They change the current progress record only; callers save.
#pragma once

class SaveData;

namespace Unlocks {
// Tracks 0..14 count as unlocked once Level is 15.
inline constexpr int kAllTracksLevel = 15;

// Every Player_Locked entry false, UnlockCars true.
void AllCars(SaveData& data);
// Level 15, UnlockTracks true.
void AllTracks(SaveData& data);
// RemoveAds, all tracks, all cars and UnlockEverything.
void Everything(SaveData& data);
}  // namespace Unlocks
