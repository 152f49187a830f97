// The car menu's tournament panel: a card per catalogue tournament, each with its own ENTER
// button, the balance and the message line.
#pragma once

#include "platform/scene.h"

class TournamentManager;
class TournamentSelection;

namespace content {

// Fills `panel` (the car menu's tournament panel) with one card per tournament of `catalogue`.
TournamentSelection& BuildTournamentSelection(engine::GameObject& panel,
                                              const TournamentManager& catalogue);

}  // namespace content
