// "LevelSelection": the missions' level buttons, reached from the main menu's MISSIONS.
#pragma once

namespace content {

void BuildLevelSelection();

}  // namespace content
