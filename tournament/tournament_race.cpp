/*
 * Settles one race between two entries and announces it. StartRace and the RaceComplete overloads
 * move raceState forward; both overloads choose winner and runnerUp first and then finish through
 * Complete, which raises the shared end event.
 */
#include "tournament/tournament_race.h"

#include <utility>

#include "platform/random.h"

namespace {
bool IsPlayer(const TournamentRacerPtr& racer) {
  return racer && racer->isPlayer;
}
}  // namespace

TournamentRace::TournamentRace(TournamentRacerPtr racer1, TournamentRacerPtr racer2)
    : racer1(std::move(racer1)), racer2(std::move(racer2)) {}

// The stored winner can outlast a reset or a restart, so the state decides whether it counts.
TournamentRacerPtr TournamentRace::Winner() const {
  return raceState == TournamentRaceState::COMPLETED ? winner : nullptr;
}

TournamentRacerPtr TournamentRace::RunnnerUp() const {
  return raceState == TournamentRaceState::COMPLETED ? runnerUp : nullptr;
}

bool TournamentRace::IsPlayerRace() const {
  return IsPlayer(racer1) || IsPlayer(racer2);
}

void TournamentRace::StartRace() {
  raceState = TournamentRaceState::PLAYING;
  onRaceStarted.Raise();
}

void TournamentRace::RaceComplete() {
  const bool firstWins = coinFlip ? coinFlip() : engine::Random::Range(0, 2) == 1;
  if (firstWins) {
    winner = racer1;
    runnerUp = racer2;
  } else {
    winner = racer2;
    runnerUp = racer1;
  }
  Complete();
}

void TournamentRace::RaceComplete(bool playerWon) {
  // The winner is the first entry on the side the result names: the player's when they won,
  // the AI's when they lost.
  const bool racer1Wins = IsPlayer(racer1) == playerWon;
  const bool racer2Wins = IsPlayer(racer2) == playerWon;
  // Example: the player is racer1 and lost. racer1Wins is true == false, so false; racer2Wins is
  // false == false, so true, and racer2 goes through.
  if (racer1Wins || racer2Wins) {
    winner = racer1Wins ? racer1 : racer2;
    runnerUp = racer1Wins ? racer2 : racer1;
  }
  Complete();
}

void TournamentRace::Complete() {
  // The state changes before the event, so listeners that call Winner() already get the result.
  raceState = TournamentRaceState::COMPLETED;
  onRaceEnded.Raise();
}
