// The race scene, "GamePlay", also registered under each track scene name of the car menu:
// the chase camera and the minimap camera, the race manager with the player's car from the
// stored "PlayerVehicle", the set-up that places the current track with its sky, the
// head-up display and the on-screen driving controls.
#pragma once

#include <string>

namespace content {

// Opening the game (no scene before it chose a track), it races the first circuit.
void BuildRaceScene();
// A track scene of the car menu: the race scene, on menu track `index`'s circuit when it is
// the run's first scene.
void BuildTrackScene(int index);

// The garage car the stored "PlayerVehicle" names (its resource name); the first car when
// it names none.
int PlayerVehicleIndex();
// The scene the race's NEXT button leads to from `scene`: the car menu's next track.
std::string NextTrackScene(const std::string& scene);

}  // namespace content
