/*
 * Hands out a knockout bracket's races one at a time and builds each later round from the winners
 * of the one before. StartTournament resets the position and picks the first race; after that a
 * race must be COMPLETED before FindNextRace moves on. A random result advances by itself, while a
 * player's result waits for a separate FindNextRace call. Ending the final records the winner and
 * raises onTournamentEnd.
 */
#include "tournament/tournament.h"

#include <algorithm>
#include <memory>

#include "platform/log.h"

namespace {
bool AllCompleted(const std::vector<TournamentRacePtr>& races) {
  return std::all_of(races.begin(), races.end(), [](const TournamentRacePtr& race) {
    return race && race->raceState == TournamentRaceState::COMPLETED;
  });
}
}  // namespace

Tournament::Tournament() : quarterFinal(4), semiFinal(2) {}

void Tournament::StartTournament() {
  quarterFinalRaceIndex = 0;
  semiFinalRaceIndex = 0;
  currentRace = nullptr;
  // Raised before the first race is picked, so a listener that re-seeds the bracket has its new
  // quarter-finals used.
  onTournamentStart.Raise();
  FindNextRace();
}

void Tournament::FindNextRace() {
  if (currentRace && currentRace->raceState != TournamentRaceState::COMPLETED) return;
  if (currentRace && currentRace == final) return;

  // The index counts races handed out: the fourth call takes slot 3 and leaves 4, so the next call
  // goes on to the semi-finals.
  if (quarterFinalRaceIndex <= 3) {
    if (quarterFinalRaceIndex < static_cast<int32_t>(quarterFinal.size()))
      currentRace = quarterFinal[quarterFinalRaceIndex];
    ++quarterFinalRaceIndex;
    return;
  }
  if (semiFinalRaceIndex > 1) {
    if (ShortlistFinalRace())
      currentRace = final;
    else
      engine::Debug::LogWarning("[Tournament] Final race has not been shortlisted.");
    return;
  }
  // Built only before the first semi-final; rebuilding before the second would discard the first
  // one's result.
  if (semiFinalRaceIndex == 0 && !ShortlistSemiFinalRaces()) {
    engine::Debug::LogWarning("[Tournament] Semi Final races has not been shortlisted.");
    return;
  }
  currentRace = semiFinal[semiFinalRaceIndex];
  ++semiFinalRaceIndex;
}

bool Tournament::ShortlistSemiFinalRaces() {
  if (quarterFinal.size() != 4 || !AllCompleted(quarterFinal)) return false;
  semiFinal.assign(2, nullptr);
  semiFinal[0] =
      std::make_shared<TournamentRace>(quarterFinal[0]->Winner(), quarterFinal[1]->Winner());
  semiFinal[1] =
      std::make_shared<TournamentRace>(quarterFinal[2]->Winner(), quarterFinal[3]->Winner());
  return true;
}

bool Tournament::ShortlistFinalRace() {
  if (semiFinal.size() != 2 || !AllCompleted(semiFinal)) return false;
  final = std::make_shared<TournamentRace>(semiFinal[0]->Winner(), semiFinal[1]->Winner());
  return true;
}

void Tournament::StartNextRace() {
  if (currentRace) currentRace->StartRace();
}

void Tournament::EndCurrentRaceWithRandomWinner() {
  if (!currentRace) return;
  currentRace->RaceComplete();
  // Must come before FindNextRace, which may change the currentRace that is compared with the
  // final.
  CheckCompleted();
  FindNextRace();
}

void Tournament::EndCurrentRace(bool isPlayerWon) {
  if (!currentRace) return;
  currentRace->RaceComplete(isPlayerWon);
  CheckCompleted();
}

void Tournament::CancelCurrentTournament() {
  onTournamentEnd.Raise();
}

void Tournament::CheckCompleted() {
  if (currentRace != final) return;
  isCompleted = true;
  tournamentWinner = final->Winner();
  onTournamentEnd.Raise();
}
