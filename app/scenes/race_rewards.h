// What each career track pays, and the race's end as the race scene wires it: the rewards of
// the track raced, the car menu's cars and tracks for the unlocks, and NEXT on to the
// following track of the menu when the player may race it.
#pragma once

#include <vector>

#include "race/race_end.h"

namespace racing {
class RaceDisplay;
class RaceManager;
}  // namespace racing

namespace content {

// The reward list of menu track `index` (0 to 15), first place first.
std::vector<RaceReward> RaceRewardsOf(int index);

// `trackIndex`: the menu track the scene races, or -1 for "GamePlay" (whose NEXT leads to
// the car menu, and whose rewards are the first track's).
RaceEnd& AddRaceEnd(racing::RaceManager& race, racing::RaceDisplay& display, int trackIndex);

}  // namespace content
