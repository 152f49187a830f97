// The race scene's tournament screens: the bracket chart, the race-result and
// tournament-result panels and the trophy presentation, on a canvas over the race, and the
// flow that hooks them into the race.
#pragma once

namespace racing {
class RaceDisplay;
class RaceManager;
}  // namespace racing
class TournamentRaceFlow;

namespace content {

TournamentRaceFlow& BuildTournamentScreens(racing::RaceManager& race, racing::RaceDisplay& display);

}  // namespace content
