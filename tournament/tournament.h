// A knockout bracket of eight entries: four quarter-finals, two semi-finals and a final,
// handed out one race at a time in play order.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/events.h"
#include "platform/ui_widgets.h"
#include "tournament/tournament_race.h"

class Tournament {
 public:
  Tournament();

  // Authored.
  std::string title;
  std::vector<TournamentRacePtr> quarterFinal;  // 4 slots
  int32_t entryFeeCoins = 0;
  int32_t winPrizeCoins = 0;
  engine::SpriteRef winPrizeTrophy;

  // Rebuilt during play from the winners of the round before; the authored objects are
  // placeholders.
  std::vector<TournamentRacePtr> semiFinal;  // 2 slots
  TournamentRacePtr final;

  bool isCompleted = false;
  int32_t quarterFinalRaceIndex = 0;  // quarter-finals handed out so far (0 to 4)
  int32_t semiFinalRaceIndex = 0;     // semi-finals handed out so far (0 to 2)
  TournamentRacePtr currentRace;
  TournamentRacerPtr tournamentWinner;

  // Raised synchronously: a listener that re-seeds the bracket does so before the raising
  // operation carries on. Tests clear them between cases.
  static inline engine::Event<> onTournamentStart;
  static inline engine::Event<> onTournamentEnd;

  const TournamentRacePtr& CurrentRace() const { return currentRace; }
  const TournamentRacerPtr& TournamentWinner() const { return tournamentWinner; }

  void StartTournament();
  // Moves currentRace on once it is finished; nothing follows the final.
  void FindNextRace();
  bool ShortlistSemiFinalRaces();
  bool ShortlistFinalRace();
  void StartNextRace();
  void EndCurrentRaceWithRandomWinner();
  // Does not advance: the bracket screen calls FindNextRace when it is shown next.
  void EndCurrentRace(bool isPlayerWon);
  // Leaves the bracket as it is; the next StartTournament resets it.
  void CancelCurrentTournament();

 private:
  void CheckCompleted();
};
