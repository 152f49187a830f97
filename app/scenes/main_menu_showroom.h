// The 3-D scene behind the main menu: the player's chosen car turning slowly on a
// showroom turntable, lit from above.
#pragma once

namespace content {

// Builds the camera, the lights, the room and the car into the scene being built.
void BuildMainMenuShowroom();

}  // namespace content
