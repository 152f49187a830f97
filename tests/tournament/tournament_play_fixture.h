// The car menu and the race scene as the game builds them, headless, for a tournament: enter
// one from the tournament panel, follow the chart into the player's races, and end them with
// a place as the race kit does when the player's car finishes.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/scenes/race_scene.h"
#include "bracket_fixture.h"
#include "kits/racing/race_manager.h"
#include "platform/analytics.h"
#include "platform/engine.h"
#include "platform/run_summary.h"
#include "shell/car_menu_fixture.h"
#include "shell/currency_store.h"
#include "shell/helper.h"
#include "tournament/tournament_manager.h"
#include "tournament/tournament_race_flow.h"
#include "tournament/tournament_tree.h"

namespace tournament_test {

class TournamentPlayTest : public menu_testing::CarMenuTest {
 protected:
  void SetUp() override {
    ClearBracketEvents();
    TournamentTree::ResetCardCounter();
    // Every AI race goes to its first entry, so the bracket is known in advance.
    TournamentRace::coinFlip = [] { return true; };
    Tournament::onTournamentEnd.Subscribe([this] { ++tournamentEnds; });
    AgreeToAnalytics();
    // Ahead of the game's own entry: the chart's race loads are counted.
    engine().catalogue().Add("GamePlay", [this] {
      ++raceLoads;
      content::BuildRaceScene();
    });
  }
  void TearDown() override {
    ClearBracketEvents();
    TournamentRace::coinFlip = nullptr;
    TournamentTree::ResetCardCounter();
    CarMenuTest::TearDown();
  }

  // The car menu's tournament panel, with `balance` coins.
  void OpenPanel(int balance) {
    engine::PlayerPrefs::SetInt(CurrencyStore::kKey, balance);
    Open();
    ToTrackScreen("Tournament");
  }
  // ENTER on card `card`, then on to the race scene and its chart.
  void Enter(int card, int balance = 1000) {
    OpenPanel(balance);
    Press("EnterTournament(" + std::to_string(card) + ")");
    UntilScene("Track01");
  }
  void UntilScene(const std::string& name, double most = 5) {
    for (int i = 0; i < most * 60 && engine().activeSceneName() != name; ++i) Frames(1);
    ASSERT_EQ(engine().activeSceneName(), name);
    Frames(1);
  }
  // From the chart's first frame to the player's race: the introduction and the load.
  void ToThePlayersRace() {
    const int loads = raceLoads;
    for (int i = 0; i < 20 * 60 && raceLoads == loads; ++i) Frames(1);
    ASSERT_EQ(raceLoads, loads + 1) << "the chart launched no race";
    Frames(2);
    ASSERT_NE(Race(), nullptr);
  }
  // The player's car finishes in place `rank`, as the race kit reports it.
  void Finish(int rank) { Race()->EndRace(rank); }
  // Wins the race, then follows the chart to the next race of the player.
  void WinAndFollowChart() {
    Finish(1);
    Seconds(8.1);
    ToThePlayersRace();
  }

  racing::RaceManager* Race() { return engine::FindObjectOfType<racing::RaceManager>(); }
  TournamentRaceFlow& Flow() { return *engine::FindObjectOfType<TournamentRaceFlow>(); }
  TournamentTree& Chart() { return *Flow().tree; }
  Tournament& Selected() { return TournamentManager::Instance()->SelectedTournament(); }
  engine::GameObject& Card(int k) { return *Chart().raceUiObjs.at(k); }
  static std::string CardText(engine::GameObject& card, const std::string& name) {
    engine::GameObject* go = Helper::FindChild(card, name);
    auto* text = go ? go->GetComponent<engine::Text>() : nullptr;
    return text ? text->text : "<no " + name + ">";
  }
  static bool CardShows(engine::GameObject& card, const std::string& name) {
    engine::GameObject* go = Helper::FindChild(card, name);
    return go && go->activeSelf();
  }
  int EventsNamed(const std::string& name) {
    int n = 0;
    for (const auto& e : engine().GetService<engine::AnalyticsService>().events())
      n += e.name == name ? 1 : 0;
    return n;
  }
  engine::Json Summary() {
    return engine().GetService<engine::RunSummary>().Build(0)["tournament"];
  }

  int raceLoads = 0;
  int tournamentEnds = 0;
};

}  // namespace tournament_test
