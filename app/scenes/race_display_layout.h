// The race display as the race scene lays it out: the head-up display round the edges (the
// banner takes the top middle, the driving controls the bottom corners), the countdown in
// the middle, and the pause, fail, race-complete and reward panels over the race.
#pragma once

#include "platform/scene.h"

namespace racing {
class RaceDisplay;
class RaceManager;
}  // namespace racing

namespace content {

racing::RaceDisplay& BuildRaceDisplay(engine::GameObject& canvas, racing::RaceManager& race);

}  // namespace content
