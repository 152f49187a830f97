// Readying a race on one of the car menu's tracks: what the menu's Play hands the race scene,
// shared with the race's NEXT, which goes straight on to the next track.
#pragma once

#include "shell/menu_records.h"

// The race settings and GameManager as the race of menu track `index` needs them: outside
// free mode the track's own race type, opponents' difficulty, opponents and laps, and its
// track number; in every mode the level, `index` + 1. Free mode keeps the player's choices.
void ReadyTrackRace(const MenuTrack& track, int index);
// The player may race menu track `index`: the progress record has it unlocked, or the career
// has reached it (tracks 0 to Level - 1).
bool TrackOpen(int index);
