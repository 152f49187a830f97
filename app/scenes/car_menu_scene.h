// The "CarMenu" scene: the garage with its six cars, the modes and the track list.
#pragma once

namespace content {

void BuildCarMenu();

// How many cars and tracks the menu lists (the save file's arrays have these lengths).
inline constexpr int kCarMenuCars = 6;  // every car of garage_cars.h
inline constexpr int kCarMenuTracks = 16;

}  // namespace content
