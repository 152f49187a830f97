/*
 * Checks a single bracket race outside a tournament: its states, the events it raises, and the two
 * ways a result is written. Without an argument, RaceComplete decides by a random draw; given the
 * player's outcome, it goes by the entries' player flags. Winner() and RunnnerUp() give null until
 * the race is COMPLETED, so a race has to be completed before its result is read.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "bracket_fixture.h"
#include "platform/random.h"
#include "tournament/tournament_race.h"

namespace tournament_test {
namespace {

using State = TournamentRaceState;
using Strings = std::vector<std::string>;

TEST_F(BracketTest, ARaceStartsAwaitingAndShowsNoResultUntilCompleted) {
  TournamentRace race(Racer("A"), Racer("B"));
  EXPECT_EQ(race.raceState, State::AWAITING_PLAYERS);
  EXPECT_EQ(race.Winner(), nullptr);

  // Planted before the start, so that the null checks below cannot pass merely because no result
  // was ever set.
  race.winner = race.racer1;
  race.runnerUp = race.racer2;
  race.StartRace();
  EXPECT_EQ(race.raceState, State::PLAYING);
  EXPECT_EQ(events, Strings({"raceStarted"}));
  EXPECT_EQ(race.Winner(), nullptr) << "a stale result stays hidden while playing";
  EXPECT_EQ(race.RunnnerUp(), nullptr);

  race.RaceComplete();
  EXPECT_EQ(race.raceState, State::COMPLETED);
  EXPECT_EQ(events, Strings({"raceStarted", "raceEnded"}));
  ASSERT_NE(race.Winner(), nullptr);
  EXPECT_NE(race.Winner(), race.RunnnerUp());
}

TEST_F(BracketTest, CoinFlipsAreFairOverManyDraws) {
  engine::Random::InitState(20240611);
  auto a = Racer("A");
  auto b = Racer("B");
  // With 20000 draws the tolerance below is 4 * 0.5 / sqrt(20000), about 0.0141, so 9718 to 10282
  // wins for A pass.
  const int draws = 20000;
  int aWins = 0;
  for (int i = 0; i < draws; ++i) {
    TournamentRace race(a, b);
    race.RaceComplete();
    ASSERT_TRUE((race.Winner() == a && race.RunnnerUp() == b) ||
                (race.Winner() == b && race.RunnnerUp() == a));
    if (race.Winner() == a) ++aWins;
  }
  // Four standard deviations either side of half.
  EXPECT_NEAR(aWins / double(draws), 0.5, 4 * 0.5 / std::sqrt(double(draws)));
}

// The draw decides which side wins: 1 makes the first entry the winner, 0 the second. The
// same seed replays the same draws, so each race's result can be checked against its draw.
TEST_F(BracketTest, ACoinFlipOfOneMakesTheFirstEntryTheWinner) {
  const uint64_t seed = 77;
  engine::Random::InitState(seed);
  std::vector<int> draws;
  for (int i = 0; i < 64; ++i) draws.push_back(engine::Random::Range(0, 2));
  // Both values must turn up among the 64 draws, or one side of the check below would go untested.
  ASSERT_NE(std::count(draws.begin(), draws.end(), 1), 0);
  ASSERT_NE(std::count(draws.begin(), draws.end(), 0), 0);

  // Race i must use up exactly draw i, so nothing else may draw from the generator until the loop
  // ends.
  engine::Random::InitState(seed);
  auto a = Racer("A");
  auto b = Racer("B");
  for (size_t i = 0; i < draws.size(); ++i) {
    TournamentRace race(a, b);
    race.RaceComplete();
    EXPECT_EQ(race.Winner(), draws[i] == 1 ? a : b) << "race " << i << ", draw " << draws[i];
    EXPECT_EQ(race.RunnnerUp(), draws[i] == 1 ? b : a) << "race " << i;
  }
}

struct PlayerResultCase {
  const char* name;
  bool racer1IsPlayer, racer2IsPlayer, playerWon;
  const char* winner;  // "" when the result keeps what it held
  const char* runnerUp;
};

class PlayerResultTest : public BracketTest,
                         public ::testing::WithParamInterface<PlayerResultCase> {};

TEST_P(PlayerResultTest, WritesTheResultFromThePlayersSide) {
  const auto& c = GetParam();
  TournamentRace race(Racer("One", c.racer1IsPlayer), Racer("Two", c.racer2IsPlayer));
  race.RaceComplete(c.playerWon);
  EXPECT_EQ(race.raceState, State::COMPLETED);
  EXPECT_EQ(events, Strings({"raceEnded"}));
  // The race is new and held no result, so one left untouched reads as null even in the COMPLETED
  // state.
  if (*c.winner == '\0') {
    EXPECT_EQ(race.Winner(), nullptr);
    EXPECT_EQ(race.RunnnerUp(), nullptr);
  } else {
    ASSERT_NE(race.Winner(), nullptr);
    EXPECT_EQ(race.Winner()->name, c.winner);
    EXPECT_EQ(race.RunnnerUp()->name, c.runnerUp);
  }
}

// The rows follow one rule: the first entry whose player flag equals playerWon wins and the other
// is runner-up. With two AI entries and playerWon false, "One" matches first; with playerWon true
// neither matches and nothing is written.
INSTANTIATE_TEST_SUITE_P(
    Cases, PlayerResultTest,
    ::testing::Values(PlayerResultCase{"PlayerFirstWins", true, false, true, "One", "Two"},
                      PlayerResultCase{"PlayerFirstLoses", true, false, false, "Two", "One"},
                      PlayerResultCase{"PlayerSecondWins", false, true, true, "Two", "One"},
                      PlayerResultCase{"PlayerSecondLoses", false, true, false, "One", "Two"},
                      PlayerResultCase{"AiOnlyLost", false, false, false, "One", "Two"},
                      PlayerResultCase{"AiOnlyWon", false, false, true, "", ""},
                      PlayerResultCase{"BothPlayersLost", true, true, false, "", ""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(BracketTest, APlayerResultWithNoMatchingEntryKeepsTheEarlierResult) {
  TournamentRace race(Racer("One"), Racer("Two"));
  race.RaceComplete(false);
  // Set back by hand so that the same race can be completed a second time, now with an outcome
  // that matches neither entry.
  race.raceState = State::PLAYING;
  race.RaceComplete(true);
  EXPECT_EQ(race.Winner()->name, "One");
  EXPECT_EQ(race.RunnnerUp()->name, "Two");
}

}  // namespace
}  // namespace tournament_test
