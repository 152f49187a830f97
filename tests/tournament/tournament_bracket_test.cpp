/*
 * Drives a bare Tournament through its calls, with no scene or manager in play, and checks which
 * race is current, how far the two round indices have moved and which notifications were raised.
 * StartTournament hands out the first quarter-final, EndCurrentRace settles a race but leaves it
 * current, and FindNextRace then moves on, building the semi-finals or the final once the round
 * before is complete. EndCurrentRaceWithRandomWinner does both steps in one call, so loops over it
 * need no FindNextRace. The fixture's recorder collects the notifications in `events`, which tests
 * clear just before the call they examine.
 */
#include <gtest/gtest.h>

#include <vector>

#include "bracket_fixture.h"
#include "platform/random.h"
#include "tournament/tournament.h"

namespace tournament_test {
namespace {

using State = TournamentRaceState;
using Strings = std::vector<std::string>;

TEST_F(BracketTest, HandsOutRacesInPlayOrderAndBuildsEachRoundFromTheWinners) {
  Tournament t = MakeBracket();
  // The placeholder races are kept so that pointer comparison can tell when a round is replaced. A
  // round is built from new race objects, not by filling in the old ones.
  const auto oldSemi0 = t.semiFinal[0];
  const auto oldFinal = t.final;

  t.StartTournament();
  EXPECT_EQ(t.CurrentRace(), t.quarterFinal[0]);
  // The index names the next slot to hand out, not the current one, so it is already 1 while race
  // 0 is current.
  EXPECT_EQ(t.quarterFinalRaceIndex, 1);
  EXPECT_EQ(t.semiFinalRaceIndex, 0);

  // The player wins their quarter-final; the other three are coin flips.
  t.StartNextRace();
  t.EndCurrentRace(true);
  EXPECT_EQ(t.CurrentRace(), t.quarterFinal[0]) << "EndCurrentRace does not advance";
  for (int i = 1; i < 4; ++i) {
    t.FindNextRace();
    ASSERT_EQ(t.CurrentRace(), t.quarterFinal[i]);
    EXPECT_EQ(t.quarterFinalRaceIndex, i + 1);
    t.StartNextRace();
    t.EndCurrentRace(false);  // no player here: racer1 wins
  }
  EXPECT_EQ(t.semiFinal[0], oldSemi0) << "semi-finals are built only when asked for";

  t.FindNextRace();
  ASSERT_NE(t.semiFinal[0], oldSemi0);
  EXPECT_EQ(t.CurrentRace(), t.semiFinal[0]);
  EXPECT_EQ(t.semiFinalRaceIndex, 1);
  for (int s = 0; s < 2; ++s) {
    EXPECT_EQ(t.semiFinal[s]->raceState, State::AWAITING_PLAYERS);
    // Semi-final s takes the winners of quarter-finals 2s and 2s+1: 0 and 1 feed the first, 2 and
    // 3 the second. The lower-numbered race supplies racer1.
    EXPECT_EQ(t.semiFinal[s]->racer1, t.quarterFinal[2 * s]->Winner());
    EXPECT_EQ(t.semiFinal[s]->racer2, t.quarterFinal[2 * s + 1]->Winner());
  }
  EXPECT_EQ(t.semiFinal[0]->racer1->name, "P");
  // Quarter-final 1 pairs A2 with A3, and its racer1 won above.
  EXPECT_EQ(t.semiFinal[0]->racer2->name, "A2");

  // The semi-final is ended without StartNextRace, so a race may be settled straight from
  // AWAITING_PLAYERS.
  t.EndCurrentRace(true);
  t.FindNextRace();
  EXPECT_EQ(t.CurrentRace(), t.semiFinal[1]);
  EXPECT_EQ(t.semiFinalRaceIndex, 2);
  EXPECT_EQ(t.final, oldFinal);

  t.EndCurrentRace(false);
  t.FindNextRace();
  ASSERT_NE(t.final, oldFinal);
  EXPECT_EQ(t.CurrentRace(), t.final);
  EXPECT_EQ(t.final->racer1, t.semiFinal[0]->Winner());
  EXPECT_EQ(t.final->racer2, t.semiFinal[1]->Winner());
  EXPECT_FALSE(t.isCompleted);

  // Nothing follows the final, whether it is pending or finished.
  const auto final = t.final;
  // The first call meets a pending final, the two after EndCurrentRace a completed one. Both cases
  // must leave the final object and the indices alone, and log no warning.
  t.FindNextRace();
  t.EndCurrentRace(true);
  t.FindNextRace();
  t.FindNextRace();
  EXPECT_EQ(t.CurrentRace(), final);
  EXPECT_EQ(t.final, final);
  EXPECT_EQ(t.quarterFinalRaceIndex, 4);
  EXPECT_EQ(t.semiFinalRaceIndex, 2);
  EXPECT_TRUE(t.isCompleted);
  EXPECT_EQ(t.TournamentWinner()->name, "P");
  EXPECT_EQ(log_.Count(engine::LogLevel::Warning), 0);
}

TEST_F(BracketTest, RaisesStartBeforeHandingOutTheFirstRace) {
  Tournament t = MakeBracket();
  // Leftovers of a half-played tournament are planted here, so that the reset is visible from
  // inside the handler.
  t.quarterFinalRaceIndex = 3;
  t.semiFinalRaceIndex = 2;
  t.currentRace = t.final;
  // -1 is a value the index never takes, so a handler that did not run fails the check below.
  int seenQuarterIndex = -1;
  bool sawNoCurrentRace = false;
  // The handler captures locals of this test by reference. The fixture's TearDown clears the
  // subscription, so it does not outlive them into another case.
  Tournament::onTournamentStart.Subscribe([&] {
    seenQuarterIndex = t.quarterFinalRaceIndex;
    sawNoCurrentRace = t.currentRace == nullptr;
  });
  t.StartTournament();
  EXPECT_EQ(seenQuarterIndex, 0);
  EXPECT_TRUE(sawNoCurrentRace);
  EXPECT_EQ(events, Strings({"tournamentStart"}));
  EXPECT_EQ(t.CurrentRace(), t.quarterFinal[0]);
}

TEST_F(BracketTest, FindNextRaceLeavesAPendingRaceCurrent) {
  Tournament t = MakeBracket();
  t.StartTournament();
  // Neither pending state counts as finished. The index staying at 1 shows that no slot was used
  // up by the extra calls.
  for (State pending : {State::AWAITING_PLAYERS, State::PLAYING}) {
    t.quarterFinal[0]->raceState = pending;
    t.FindNextRace();
    EXPECT_EQ(t.CurrentRace(), t.quarterFinal[0]);
    EXPECT_EQ(t.quarterFinalRaceIndex, 1);
  }
}

TEST_F(BracketTest, ShortlistingWaitsForTheWholeRoundAndWarns) {
  Tournament t = MakeBracket(true);
  t.StartTournament();
  // Three flips settle quarter-finals 0 to 2, and each one advances by itself, which leaves
  // quarter-final 3 current.
  for (int i = 0; i < 3; ++i) t.EndCurrentRaceWithRandomWinner();
  ASSERT_EQ(t.CurrentRace(), t.quarterFinal[3]);
  t.EndCurrentRaceWithRandomWinner();
  ASSERT_EQ(t.CurrentRace(), t.semiFinal[0]);

  // A quarter-final found unfinished: nothing is rebuilt, the current race stays.
  const auto semi0 = t.semiFinal[0];
  t.quarterFinal[1]->raceState = State::PLAYING;
  EXPECT_FALSE(t.ShortlistSemiFinalRaces());
  EXPECT_EQ(t.semiFinal[0], semi0);

  t.EndCurrentRaceWithRandomWinner();  // semi-final 0, then on to semi-final 1
  ASSERT_EQ(t.CurrentRace(), t.semiFinal[1]);
  t.semiFinal[0]->raceState = State::PLAYING;
  // RaceComplete acts on the race alone and does not advance the bracket. The current race is now
  // finished while its sibling is still open, the one state in which FindNextRace must refuse to
  // build the final.
  t.semiFinal[1]->RaceComplete();
  const auto oldFinal = t.final;
  // Earlier messages are dropped so that the warning found below can only come from this
  // FindNextRace.
  log_.Clear();
  t.FindNextRace();
  EXPECT_TRUE(log_.Contains("[Tournament] Final race has not been shortlisted.",
                            engine::LogLevel::Warning));
  EXPECT_EQ(t.CurrentRace(), t.semiFinal[1]);
  EXPECT_EQ(t.final, oldFinal);

  // A later call tries again.
  t.semiFinal[0]->raceState = State::COMPLETED;
  t.FindNextRace();
  EXPECT_EQ(t.CurrentRace(), t.final);
  EXPECT_NE(t.final, oldFinal);
}

TEST_F(BracketTest, SemiFinalWarningKeepsTheCompletedQuarterFinalCurrent) {
  Tournament t = MakeBracket(true);
  t.StartTournament();
  for (int i = 0; i < 3; ++i) t.EndCurrentRaceWithRandomWinner();
  // Reopening an earlier race makes the round incomplete although the last one is about to be
  // settled. The flip below still completes quarter-final 3, then fails to move on.
  t.quarterFinal[0]->raceState = State::AWAITING_PLAYERS;
  t.EndCurrentRaceWithRandomWinner();
  EXPECT_TRUE(log_.Contains("[Tournament] Semi Final races has not been shortlisted.",
                            engine::LogLevel::Warning));
  EXPECT_EQ(t.CurrentRace(), t.quarterFinal[3]);
  EXPECT_EQ(t.semiFinalRaceIndex, 0);
}

TEST_F(BracketTest, EndingARaceOtherThanTheFinalRaisesOnlyRaceEnded) {
  Tournament t = MakeBracket();
  t.StartTournament();
  t.StartNextRace();
  // The start notifications are dropped, leaving only what EndCurrentRace raises.
  events.clear();
  t.EndCurrentRace(true);
  EXPECT_EQ(events, Strings({"raceEnded"}));
  EXPECT_EQ(t.CurrentRace(), t.quarterFinal[0]);
  EXPECT_FALSE(t.isCompleted);
  EXPECT_EQ(t.TournamentWinner(), nullptr);
}

struct FinalCase {
  const char* name;
  bool random;  // EndCurrentRaceWithRandomWinner, else EndCurrentRace(true)
};

class FinalTest : public BracketTest, public ::testing::WithParamInterface<FinalCase> {};

// Both ways of ending a race must raise the same two notifications, the race's before the
// tournament's, and each just once.
TEST_P(FinalTest, EndingTheFinalCompletesTheTournamentOnce) {
  Tournament t = MakeBracket();
  t.StartTournament();
  // The route to the final: the player wins quarter-final 0, flips settle the other three, the
  // player wins semi-final 0, and one more flip settles semi-final 1 and moves on to the final.
  t.EndCurrentRace(true);
  t.FindNextRace();
  while (t.CurrentRace() != t.semiFinal[0]) t.EndCurrentRaceWithRandomWinner();
  t.EndCurrentRace(true);
  t.FindNextRace();
  t.EndCurrentRaceWithRandomWinner();
  ASSERT_EQ(t.CurrentRace(), t.final);
  ASSERT_TRUE(t.final->racer1->isPlayer);

  t.StartNextRace();
  events.clear();
  if (GetParam().random) {
    t.EndCurrentRaceWithRandomWinner();
  } else {
    t.EndCurrentRace(true);
  }

  EXPECT_EQ(events, Strings({"raceEnded", "tournamentEnd"}));
  EXPECT_TRUE(t.isCompleted);
  ASSERT_NE(t.TournamentWinner(), nullptr);
  EXPECT_EQ(t.TournamentWinner(), t.final->Winner());
  // With a coin flip either finalist may win, so the name is fixed only for the player's result.
  if (!GetParam().random) {
    EXPECT_EQ(t.TournamentWinner()->name, "P");
  }
  EXPECT_EQ(t.CurrentRace(), t.final);
}

INSTANTIATE_TEST_SUITE_P(Ways, FinalTest,
                         ::testing::Values(FinalCase{"PlayerResult", false},
                                           FinalCase{"CoinFlip", true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(BracketTest, CancelRaisesEndOnlyAndARestartBeginsAtTheFirstQuarterFinal) {
  Tournament t = MakeBracket(true);
  t.StartTournament();
  // Five flips settle the four quarter-finals and semi-final 0.
  for (int i = 0; i < 5; ++i) t.EndCurrentRaceWithRandomWinner();
  ASSERT_EQ(t.CurrentRace(), t.semiFinal[1]);
  const auto current = t.CurrentRace();

  events.clear();
  t.CancelCurrentTournament();
  EXPECT_EQ(events, Strings({"tournamentEnd"}));
  // Cancelling only notifies: the current race and both indices stay as they were until the next
  // StartTournament rewinds them.
  EXPECT_EQ(t.CurrentRace(), current);
  EXPECT_EQ(t.quarterFinalRaceIndex, 4);
  EXPECT_EQ(t.semiFinalRaceIndex, 2);
  EXPECT_FALSE(t.isCompleted);

  t.StartTournament();
  EXPECT_EQ(t.CurrentRace(), t.quarterFinal[0]);
  EXPECT_EQ(t.quarterFinalRaceIndex, 1);
  EXPECT_EQ(t.semiFinalRaceIndex, 0);
}

TEST_F(BracketTest, TheWinningEntryIsCarriedIntoTheNextRoundAsTheSameObject) {
  Tournament t = MakeBracket();
  t.StartTournament();
  t.EndCurrentRace(true);
  t.FindNextRace();
  while (t.CurrentRace() != t.semiFinal[0]) t.EndCurrentRaceWithRandomWinner();
  const auto entry = t.quarterFinal[0]->Winner();
  ASSERT_EQ(t.semiFinal[0]->racer1, entry);
  // The change is made through one pointer and read through both races, which works only if the
  // entry is shared and IsPlayerRace looks at the entries each time instead of remembering an
  // answer.
  entry->isPlayer = false;
  EXPECT_FALSE(t.quarterFinal[0]->IsPlayerRace());
  EXPECT_FALSE(t.semiFinal[0]->IsPlayerRace());
}

}  // namespace
}  // namespace tournament_test
