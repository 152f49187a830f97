/*
 * Supplies what a race type does where it overrides nothing, and picks the rules for a type. The
 * defaults keep no state: they act on the race through the manager, where racer 0 is the player.
 */
#include "kits/racing/race_rules.h"

#include <algorithm>

#include "kits/racing/race_manager.h"

namespace racing {

int RaceRules::Laps(int laps, int) const {
  return std::max(1, laps);
}

void RaceRules::OnLapsDone(RaceManager& race, int racer, float at) {
  race.FinishRacer(racer, at);
}

void RaceRules::OnPlayerFinished(RaceManager& race) {
  race.EndRace(race.PositionOf(0));
}

void RaceRules::OnPlayerGaveUp(RaceManager& race) {
  // Retired before the place is read, so that the result is the place going out leaves it.
  race.RetirePlayer();
  race.EndRace(race.PositionOf(0));
}

void RaceRules::Describe(const RaceManager&, engine::Json&) const {}

std::unique_ptr<RaceRules> MakeRaceRules(RaceType type) {
  switch (type) {
    case RaceType::Circuit:
      // Leaves the switch for the circuit rules below, which also serve a value no case names.
      break;
    case RaceType::LapKnockout:
      return std::make_unique<LapKnockoutRules>();
    case RaceType::TimeTrial:
      return std::make_unique<TimeTrialRules>();
    case RaceType::SpeedTrap:
      return std::make_unique<SpeedTrapRules>();
    case RaceType::Checkpoints:
      return std::make_unique<CheckpointsRules>();
    case RaceType::Elimination:
      return std::make_unique<EliminationRules>();
    case RaceType::Drift:
      return std::make_unique<DriftRules>();
  }
  return std::make_unique<CircuitRules>();
}

}  // namespace racing
