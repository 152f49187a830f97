// The level scene's screens: the countdown and the instruction, the pause menu with help
// and the leave dialog, the result dialogs with the game-over reason and the coins won, and
// the loading screen. Fills the controller's dialog references and wires its buttons.
#pragma once

#include "platform/scene.h"
#include "race/kbr_game_controller.h"

namespace content {

void BuildMissionHud(engine::GameObject& canvas, Kbr_GameController& controller);

}  // namespace content
