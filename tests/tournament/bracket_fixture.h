// A bracket of eight named entries with placeholder later rounds, and a recorder of the
// four static notifications, cleared around every case.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "support/world.h"
#include "tournament/tournament.h"

namespace tournament_test {

inline void ClearBracketEvents() {
  Tournament::onTournamentStart.Clear();
  Tournament::onTournamentEnd.Clear();
  TournamentRace::onRaceStarted.Clear();
  TournamentRace::onRaceEnded.Clear();
}

inline TournamentRacerPtr Racer(const std::string& name, bool isPlayer = false) {
  auto racer = std::make_shared<TournamentRacer>();
  racer->name = name;
  racer->isPlayer = isPlayer;
  return racer;
}

// Entries "P" (the player, unless aiOnly) and "A1".."A7", paired in order.
inline Tournament MakeBracket(bool aiOnly = false) {
  Tournament t;
  t.title = "Test Cup";
  for (int i = 0; i < 4; ++i) {
    std::string first = i == 0 ? (aiOnly ? "A0" : "P") : "A" + std::to_string(2 * i);
    t.quarterFinal[i] = std::make_shared<TournamentRace>(Racer(first, i == 0 && !aiOnly),
                                                         Racer("A" + std::to_string(2 * i + 1)));
  }
  for (auto& race : t.semiFinal) race = std::make_shared<TournamentRace>(Racer("-"), Racer("-"));
  t.final = std::make_shared<TournamentRace>(Racer("-"), Racer("-"));
  return t;
}

class BracketTest : public testing_support::WorldTest {
 protected:
  void SetUp() override {
    ClearBracketEvents();
    Tournament::onTournamentStart.Subscribe([this] { events.push_back("tournamentStart"); });
    Tournament::onTournamentEnd.Subscribe([this] { events.push_back("tournamentEnd"); });
    TournamentRace::onRaceStarted.Subscribe([this] { events.push_back("raceStarted"); });
    TournamentRace::onRaceEnded.Subscribe([this] { events.push_back("raceEnded"); });
  }
  void TearDown() override { ClearBracketEvents(); }

  std::vector<std::string> events;
};

}  // namespace tournament_test
