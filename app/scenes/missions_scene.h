// "Missions": the level scene of the missions, run by the career level controller on the
// object tagged "GameController".
#pragma once

namespace content {

void BuildMissionsScene();

}  // namespace content
