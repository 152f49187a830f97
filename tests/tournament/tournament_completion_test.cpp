// The end of the player's tournament races: a won race back to the chart, a won final with
// its prize and trophy, a lost race back to the menus, leaving by exit, and what a tournament
// race does not offer.
#include <gtest/gtest.h>

#include "kits/vehicle/car_controller.h"
#include "platform/physics.h"
#include "platform/scene_manager.h"
#include "shell/game_manager.h"
#include "tournament/tournament_complete_screen.h"
#include "tournament/tournament_win_cutscene.h"
#include "tournament_play_fixture.h"

namespace tournament_test {
namespace {

using State = TournamentRaceState;

// Shared steps for the cases below, which play in the race scene and read the two result panels.
// Both panels carry the same component type, so the panel a label is read from decides which
// result it belongs to.
class CompletionTest : public TournamentPlayTest {
 protected:
  // Entered with 1000 coins and through the quarter-final and the semi-final to the final.
  void ToTheFinal() {
    Enter(0);
    ToThePlayersRace();
    WinAndFollowChart();
    WinAndFollowChart();
    // A failed ASSERT leaves only this helper, not the test that called it, so the checks after
    // the call would still run.
    ASSERT_EQ(Selected().currentRace, Selected().final);
  }
  TournamentCompleteScreen& ResultScreen() {
    return *Flow().raceResultPanel->GetComponent<TournamentCompleteScreen>();
  }
  TournamentCompleteScreen& TrophyScreen() {
    return *Flow().tournamentResultPanel->GetComponent<TournamentCompleteScreen>();
  }
  static std::string Of(const engine::Ref<engine::Text>& label) {
    return label ? label->text : "<none>";
  }
};

TEST_F(CompletionTest, AWonQuarterFinalShowsThePlayerAsWinnerAndKeepsTheTournamentGoing) {
  Enter(0);
  ToThePlayersRace();
  Finish(1);
  EXPECT_EQ(Selected().quarterFinal[0]->raceState, State::COMPLETED);
  EXPECT_EQ(Selected().currentRace, Selected().quarterFinal[0])
      << "the bracket moves on only at the chart";
  // The two waits bracket the delay: the panel is still hidden 2.9 s after the finish and up at
  // 3.1 s.
  Seconds(2.9);
  EXPECT_FALSE(Flow().raceResultPanel->activeSelf());
  Seconds(0.2);
  ASSERT_TRUE(Flow().raceResultPanel->activeSelf());
  EXPECT_EQ(Of(ResultScreen().racer1_racerName), Selected().quarterFinal[0]->racer1->name);
  EXPECT_EQ(Of(ResultScreen().racer1_winStatus), "WINNER");
  EXPECT_EQ(Of(ResultScreen().racer2_winStatus), "Runner UP");
  EXPECT_EQ(tournamentEnds, 0);
  // 1000 coins less the entry fee of 100. Winning a quarter-final pays nothing.
  EXPECT_EQ(CurrencyStore::Get(), 900);
}

TEST_F(CompletionTest, AWonFinalPaysThePrizeOnceAtTheFinishAndShowsTheTrophy) {
  ToTheFinal();
  EXPECT_EQ(TournamentTree::currentRaceUiObjId, 7);
  Finish(1);
  // Paid at the finish, not when the panel comes up.
  EXPECT_EQ(CurrencyStore::Get(), 1400);
  EXPECT_EQ(EventsNamed("tournament_0_completed"), 1);
  EXPECT_EQ(tournamentEnds, 1);
  // The counter stood at 7 during the final and goes back to 0 when the tournament ends, not when
  // the scene is left.
  EXPECT_EQ(TournamentTree::currentRaceUiObjId, 0);
  engine::Json summary = Summary();
  EXPECT_EQ(summary["completed"], true);
  EXPECT_EQ(summary["playerWon"], true);
  EXPECT_EQ(summary["round"], "Final");
  EXPECT_EQ(summary["cardCounter"], 0);
  EXPECT_EQ(summary["playerInRace"], true);

  // The trophy panel comes later than the race panel does: hidden at 7.9 s after the finish, up by
  // 9.1 s.
  Seconds(7.9);
  EXPECT_FALSE(Flow().tournamentResultPanel->activeSelf());
  Seconds(1.2);
  ASSERT_TRUE(Flow().tournamentResultPanel->activeSelf());
  EXPECT_EQ(Of(TrophyScreen().racer1_winStatus), "WINNER");
  EXPECT_EQ(Of(TrophyScreen().racer2_winStatus), "Runner UP");
  EXPECT_EQ(Of(TrophyScreen().racer1_prizeText), "500");
  // The runner-up's amount is only shown on the panel. The player's balance gains the winner's 500
  // alone.
  EXPECT_EQ(Of(TrophyScreen().racer2_prizeText), "100");
  EXPECT_EQ(TrophyScreen().winTrophy->sprite, Selected().winPrizeTrophy);
  EXPECT_EQ(Of(TrophyScreen().winRemarks), "You have won 500 Coins");
  EXPECT_TRUE(Flow().cutscene->gameObject().activeSelf());
  // Shown again, it pays nothing more.
  Flow().tournamentResultPanel->SetActive(false);
  // Switching the panel off and on runs its activation a second time. The prize and the completion
  // event belong to the finish, so neither may repeat.
  Flow().tournamentResultPanel->SetActive(true);
  Frames(2);
  EXPECT_EQ(CurrencyStore::Get(), 1400);
  EXPECT_EQ(EventsNamed("tournament_0_completed"), 1);

  Press("ExitTournament");
  UntilScene("CarMenu");
  EXPECT_EQ(CurrencyStore::Get(), 1400);
  EXPECT_EQ(tournamentEnds, 1) << "leaving a won tournament cancels nothing";
}

TEST_F(CompletionTest, LeavingBeforeTheTrophyPanelKeepsThePrize) {
  ToTheFinal();
  Finish(1);
  Seconds(2);
  engine::SceneManager::LoadScene("CarMenu");
  UntilScene("CarMenu");
  // Together with the 2 s above this goes past the moment the trophy panel would have appeared, so
  // a late payment or a loss of the prize would show in the balance.
  Seconds(10);
  EXPECT_EQ(CurrencyStore::Get(), 1400);
}

TEST_F(CompletionTest, ALostRaceCancelsTheTournamentAndLeavesForTheMenus) {
  Enter(0);
  ToThePlayersRace();
  Finish(2);
  // The loss ends the tournament at the finish, before any panel is up.
  EXPECT_EQ(tournamentEnds, 1);
  EXPECT_EQ(TournamentTree::currentRaceUiObjId, 0);
  const TournamentRacePtr lost = Selected().quarterFinal[0];
  EXPECT_EQ(lost->Winner(), lost->racer2);
  Seconds(3.1);
  ASSERT_TRUE(Flow().raceResultPanel->activeSelf());
  EXPECT_EQ(Of(ResultScreen().racer2_winStatus), "WINNER");
  EXPECT_EQ(Of(ResultScreen().racer1_winStatus), "RUNNER UP");

  // No second go at a decided race: restart and next do nothing.
  Race()->RestartRace();
  // A restart that took effect would reopen a race the bracket has already counted. The scene, the
  // load count and the winner must all stay the same.
  Race()->NextRace();
  Frames(3);
  EXPECT_EQ(engine().activeSceneName(), "GamePlay");
  EXPECT_EQ(raceLoads, 1);
  EXPECT_EQ(lost->Winner(), lost->racer2);

  Seconds(5);
  UntilScene("CarMenu");
  // The entry fee is not returned after a loss.
  EXPECT_EQ(CurrencyStore::Get(), 900);
  // The tournament was already cancelled at the finish, so leaving for the menus must not raise
  // its end again.
  EXPECT_EQ(tournamentEnds, 1);
}

TEST_F(CompletionTest, AFailedRaceIsALostOne) {
  Enter(0);
  ToThePlayersRace();
  Race()->FailRace("WRECKED", "The car is out of the race.");
  EXPECT_EQ(tournamentEnds, 1);
  // Failing has the same outcome as finishing second: the opponent in slot 2 is recorded as the
  // winner.
  EXPECT_EQ(Selected().quarterFinal[0]->Winner(), Selected().quarterFinal[0]->racer2);
  Seconds(8.2);
  UntilScene("CarMenu");
}

TEST_F(CompletionTest, LeavingARaceByExitCancelsTheTournamentAndTheNextStartsOnTheFirstCard) {
  Enter(0);
  ToThePlayersRace();
  // The counter has to be off zero first, or the reset checked after the exit would prove nothing.
  ASSERT_EQ(TournamentTree::currentRaceUiObjId, 1);
  Race()->ExitRace();
  EXPECT_EQ(tournamentEnds, 1);
  EXPECT_EQ(TournamentTree::currentRaceUiObjId, 0);
  UntilScene("CarMenu");
  ToTrackScreen("Tournament");
  Press("EnterTournament(0)");
  UntilScene("Track01");
  Seconds(3.5);
  EXPECT_EQ(CardText(Card(0), "RaceState"), "Waiting For Player...");
  // Two entries at 100 each: 1000 - 200 = 800. The abandoned tournament's fee is not refunded.
  EXPECT_EQ(CurrencyStore::Get(), 800);
}

TEST_F(CompletionTest, ACounterLeftByAnEarlierTournamentIsResetWhenOneStarts) {
  // A tournament cancelled where no chart was listening left its counter behind.
  TournamentTree::currentRaceUiObjId = 3;
  Enter(0);
  EXPECT_EQ(TournamentTree::currentRaceUiObjId, 0);
  Seconds(3.5);
  EXPECT_EQ(CardText(Card(0), "RaceState"), "Waiting For Player...");
  // The counter picks the card that is written to, so a surviving 3 would have put the waiting
  // text here instead of on card 0.
  EXPECT_EQ(CardText(Card(3), "RaceState"), "");
}

TEST_F(CompletionTest, TheResultPanelsStayEmptyUntilThereIsAResult) {
  Enter(0);
  ToThePlayersRace();
  EXPECT_FALSE(Flow().raceResultPanel->activeSelf());
  EXPECT_FALSE(Flow().tournamentResultPanel->activeSelf());
  // Shown too early, a panel has nothing to show.
  Flow().raceResultPanel->SetActive(true);
  Frames(2);
  EXPECT_FALSE(ResultScreen().filled());
  EXPECT_EQ(Of(ResultScreen().racer1_racerName), "");
  EXPECT_EQ(Of(ResultScreen().racer2_winStatus), "");
}

TEST_F(CompletionTest, TheTrophyPresentationShowsTheTrophyWonAndHoldsTheCar) {
  OpenPanel(5000);
  Press("EnterTournament(2)");
  UntilScene("Track01");
  ToThePlayersRace();
  TournamentWinCutscene& cutscene = *Flow().cutscene;
  engine::GameObject& car = *Race()->player;
  // The car is set moving so that the zero speed checked below is the presentation's doing.
  car.GetComponent<engine::Rigidbody>()->SetVelocity({0, 0, 12});
  // The presentation is activated directly, without a finished race. No frame runs before the next
  // checks, so the trophy choice and the hold on the car must happen during activation.
  cutscene.gameObject().SetActive(true);
  // The trophy shown follows the index of the tournament entered, here 2, and the others are
  // hidden.
  for (int i = 0; i < 3; ++i) EXPECT_EQ(cutscene.trophies[i]->activeSelf(), i == 2) << i;
  EXPECT_FALSE(car.GetComponent<vehicle::CarController>()->canControl);
  EXPECT_EQ(car.GetComponent<engine::Rigidbody>()->velocity().magnitude(), 0);
  EXPECT_EQ(car.GetComponent<engine::Rigidbody>()->drag, 1000);
  const engine::Vector3 at = car.transform().position();
  Seconds(2);
  // At its former 12 units per second the car would have covered about 24 in these two seconds.
  // Half a unit leaves room for settling.
  EXPECT_LT((car.transform().position() - at).magnitude(), 0.5f);
}

}  // namespace
}  // namespace tournament_test
