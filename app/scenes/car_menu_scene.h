// The "CarMenu" scene: the garage with its six cars, the modes and the track list.
#pragma once

#include <string>

#include "shell/menu_records.h"

namespace content {

void BuildCarMenu();

// How many cars and tracks the menu lists (the save file's arrays have these lengths).
inline constexpr int kCarMenuCars = 6;  // every car of garage_cars.h
inline constexpr int kCarMenuTracks = 16;

// The scene that races menu track `index` (0 to kCarMenuTracks - 1): "Track01" and on.
std::string TrackSceneName(int index);
// Menu track `index` as the menu lists it, without its picture (an index out of range gives
// the nearest track).
MenuTrack MenuTrackOf(int index);
// The circuit (track number 1 to 4) menu track `index` races on.
int TrackNumberOf(int index);
// The opponents' difficulty menu track `index` shows, as the stored "AiDifficulty" names it.
std::string TrackDifficultyOf(int index);

}  // namespace content
