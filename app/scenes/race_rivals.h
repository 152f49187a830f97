// The opponents of a race: their names, a different set on each track (and no random draw,
// so the race leaves the game's random numbers to the rest of it), and the garage cars they
// drive, in turn from the player's own.
#pragma once

#include <string>
#include <vector>

namespace content {

// `count` different names for a race on track `trackNumber`.
std::vector<std::string> RivalNames(int count, int trackNumber);
// The garage car (in "SelectedVehicle" order) of opponent `k` of a player driving `playerCar`.
int RivalCar(int k, int playerCar);

}  // namespace content
