// One race of a knockout bracket and the entries that meet in it.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/events.h"
#include "platform/ui_widgets.h"

enum class TournamentRaceState : int32_t {
  AWAITING_PLAYERS = 0,  // not yet started
  PLAYING = 1,           // its intro or the driven race is under way
  COMPLETED = 2,         // winner and runnerUp are valid
};

// One entry of the bracket. Shared, not copied: the object that wins a race is the one
// that appears in the next round, so a change to it shows in every race that holds it.
struct TournamentRacer {
  std::string name;
  engine::SpriteRef avatarImage;
  bool isPlayer = false;
};
using TournamentRacerPtr = std::shared_ptr<TournamentRacer>;

class TournamentRace {
 public:
  TournamentRace() = default;
  TournamentRace(TournamentRacerPtr racer1, TournamentRacerPtr racer2);

  TournamentRaceState raceState = TournamentRaceState::AWAITING_PLAYERS;
  TournamentRacerPtr racer1;  // left/top of a race card
  TournamentRacerPtr racer2;
  TournamentRacerPtr winner;
  TournamentRacerPtr runnerUp;
  float reward = 0;  // authored data only

  // Listeners add and remove themselves directly; tests clear them between cases.
  static inline engine::Event<> onRaceStarted;
  static inline engine::Event<> onRaceEnded;
  // When set, decides every coin flip (true: racer1 wins); tests settle AI races with it.
  static inline std::function<bool()> coinFlip;

  // Null until the race is COMPLETED.
  TournamentRacerPtr Winner() const;
  TournamentRacerPtr RunnnerUp() const;

  bool IsPlayerRace() const;
  void StartRace();
  // Settles a race between two AI entries by a fair coin flip.
  void RaceComplete();
  // Writes the player's result. When no entry (won) or both entries (lost) are the player,
  // winner and runnerUp keep what they held.
  void RaceComplete(bool playerWon);

 private:
  void Complete();
};
using TournamentRacePtr = std::shared_ptr<TournamentRace>;
