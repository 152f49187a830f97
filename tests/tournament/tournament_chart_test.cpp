// The bracket chart in the race scene: the first arrival, the AI races settled at once, the
// player's race introduced and launched once, and the card counter.
#include <gtest/gtest.h>

#include "kits/vehicle/car_controller.h"
#include "platform/settings.h"
#include "shell/game_manager.h"
#include "tournament_play_fixture.h"

namespace tournament_test {
namespace {

using State = TournamentRaceState;

TEST_F(TournamentPlayTest, TheFirstArrivalIntroducesTheQuarterFinalAndLaunchesItOnce) {
  Enter(0);
  EXPECT_FALSE(GameManager::Instance().isPlayerInTournamentRace);
  EXPECT_TRUE(Chart().panel->activeSelf());
  EXPECT_EQ(Selected().currentRace, Selected().quarterFinal[0]);
  EXPECT_EQ(Selected().currentRace->raceState, State::PLAYING);

  Seconds(3.5);
  EXPECT_EQ(CardText(Card(0), "RaceState"), "Waiting For Player...");
  // While the chart is up the race holds on its grid and no car can be driven.
  EXPECT_EQ(Race()->state(), racing::RaceState::StartingGrid);
  for (const racing::Racer& r : Race()->racers()) {
    if (r.controller) {
      EXPECT_FALSE(r.controller->canControl);
    }
  }
  Seconds(8);
  EXPECT_EQ(CardText(Card(0), "Racer_2_Name"), Selected().quarterFinal[0]->racer2->name);
  EXPECT_EQ(TournamentManager::Instance()->AiRacerName, Selected().quarterFinal[0]->racer2->name);
  EXPECT_EQ(raceLoads, 0) << "launched before the 15 s introduction was over";

  ToThePlayersRace();
  EXPECT_EQ(raceLoads, 1);
  EXPECT_EQ(TournamentTree::currentRaceUiObjId, 1);
  EXPECT_TRUE(GameManager::Instance().isPlayerInTournamentRace);
  EXPECT_EQ(engine::PlayerPrefs::GetString("RaceType"), "Circuit");
  EXPECT_EQ(engine::PlayerPrefs::GetInt("Opponents"), 1);
  EXPECT_EQ(engine::PlayerPrefs::GetInt("Laps"), 2);
  // The race: two cars, two laps, the opponent on the second grid slot under the bracket's name.
  ASSERT_EQ(Race()->racerCount(), 2);
  EXPECT_EQ(Race()->laps(), 2);
  EXPECT_EQ(Race()->type(), racing::RaceType::Circuit);
  EXPECT_EQ(Race()->stats(1).slot, 1);
  EXPECT_EQ(Race()->stats(1).name, TournamentManager::Instance()->AiRacerName);
  EXPECT_FALSE(Chart().panel->activeSelf());
  Seconds(30);
  EXPECT_EQ(raceLoads, 1) << "the player's race was launched again";
}

TEST_F(TournamentPlayTest, AfterAWonRaceTheAiRacesAreSettledAtOnceAndTheNextRaceIsIntroduced) {
  Enter(0);
  ToThePlayersRace();
  Finish(1);
  Seconds(3.1);
  EXPECT_TRUE(Flow().raceResultPanel->activeSelf());
  Seconds(5);

  // The chart is back in the same scene, and the race result is not left over it.
  EXPECT_TRUE(Chart().panel->activeSelf());
  EXPECT_FALSE(Flow().raceResultPanel->activeSelf());
  for (int k = 1; k <= 3; ++k) {
    SCOPED_TRACE(k);
    const TournamentRacePtr& race = Selected().quarterFinal[k];
    EXPECT_EQ(race->raceState, State::COMPLETED);
    EXPECT_EQ(CardText(Card(k), "RaceState"), race->racer1->name + " Wins!");
    EXPECT_TRUE(CardShows(Card(k), "Racer_1_WinBadge"));
    EXPECT_FALSE(CardShows(Card(k), "Racer_2_WinBadge"));
  }
  EXPECT_EQ(CardText(Card(0), "RaceState"), Selected().quarterFinal[0]->racer1->name + " Wins!");
  EXPECT_EQ(TournamentTree::currentRaceUiObjId, 4);
  EXPECT_EQ(Selected().currentRace, Selected().semiFinal[0]);
  EXPECT_TRUE(Selected().semiFinal[0]->racer1->isPlayer);
  EXPECT_EQ(Selected().semiFinal[1]->racer1, Selected().quarterFinal[2]->racer1);
  Seconds(3.5);
  EXPECT_EQ(CardText(Card(4), "RaceState"), "Waiting For Player...");

  ToThePlayersRace();
  EXPECT_EQ(raceLoads, 2);
  EXPECT_EQ(TournamentTree::currentRaceUiObjId, 5);
  EXPECT_EQ(Race()->stats(1).name, Selected().semiFinal[0]->racer2->name);
}

TEST_F(TournamentPlayTest, InDebugModeEveryRaceIsACoinFlipPacedByTheDebugDelay) {
  OpenPanel(1000);
  TournamentManager::Instance()->isDebug = true;
  Press("EnterTournament(0)");
  UntilScene("Track01");
  const float step = Chart().debugDelayVal;
  // An AI race is settled after six steps of the debug delay and the next begins a step later.
  Seconds(5.5 * step);
  EXPECT_EQ(Selected().quarterFinal[0]->raceState, State::PLAYING);
  Seconds(7 * 7 * step);
  EXPECT_TRUE(Selected().isCompleted);
  EXPECT_EQ(raceLoads, 0);
  EXPECT_EQ(TournamentTree::currentRaceUiObjId, 0)
      << "the end of the tournament resets the counter";
  EXPECT_TRUE(CardShows(Card(6), "Racer_1_WinBadge"));
}

}  // namespace
}  // namespace tournament_test
