// The tournament catalogue of the car menu scene: its brackets, fees, prizes, trophies and
// the AI entries' pictures.
#pragma once

#include <vector>

#include "platform/scene.h"
#include "platform/ui_widgets.h"
#include "tournament/tournament_manager.h"

namespace content {

// Adds the catalogue's manager to `host`. Call it while the car menu scene is being built,
// on a root object: the manager keeps its root alive across scene loads. The player's
// avatar pictures are the car menu's own list, indexed by the saved avatar index.
TournamentManager& AddTournamentManager(engine::GameObject& host,
                                        std::vector<engine::SpriteRef> playerAvatarImages);

}  // namespace content
