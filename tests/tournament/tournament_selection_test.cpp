// The car menu's tournament panel: its cards, the entry fee and its check, and the coin
// labels that follow the balance.
#include <gtest/gtest.h>

#include "platform/log.h"
#include "shell/menu_manager.h"
#include "tournament/tournament_selection.h"
#include "tournament_play_fixture.h"

namespace tournament_test {
namespace {

using State = TournamentRaceState;

class SelectionTest : public TournamentPlayTest {
 protected:
  TournamentSelection& Panel() {
    return *Menu().TournamentModePanel->GetComponent<TournamentSelection>();
  }
  int starts = 0;
  // Call it after SetUp, which clears the bracket's events and would drop this subscription.
  void CountStarts() {
    starts = 0;
    Tournament::onTournamentStart.Subscribe([this] { ++starts; });
  }
};

TEST_F(SelectionTest, TheEntryFeeIsTakenOnlyWhenTheBalanceCoversIt) {
  struct Case {
    int balance;
    bool enters;
    int after;
  };
  // The first tournament's fee is 100.
  const Case cases[] = {{1000, true, 900}, {100, true, 0}, {99, false, 99}};
  // A balance of 100 pays the fee exactly and leaves 0, so the check must accept equality; 99 is
  // one coin short and stays untouched.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.balance);
    // Each case needs a fresh game, so the fixture is taken down and set up by hand. The test
    // framework also runs both steps around the whole test, so they must bear being repeated.
    RestartGame();
    SetUp();
    CountStarts();
    OpenPanel(c.balance);
    Press("EnterTournament(0)");
    EXPECT_EQ(CurrencyStore::Get(), c.after);
    EXPECT_EQ(starts, c.enters ? 1 : 0);
    engine::Text& info = *Panel().infoText;
    if (c.enters) {
      // Starting the tournament already hands out the first quarter-final, and the player sits in
      // its first seat.
      EXPECT_EQ(Selected().currentRace, Selected().quarterFinal[0]);
      EXPECT_TRUE(Selected().quarterFinal[0]->racer1->isPlayer);
      EXPECT_EQ(Menu().state, MenuManager::State::Loading) << "the race scene is requested";
      EXPECT_EQ(info.text, "");
    } else {
      EXPECT_EQ(info.text, "You don't have enough currency yet!");
      EXPECT_EQ(info.color.r, 1);
      EXPECT_EQ(info.color.g, 0);
      EXPECT_EQ(info.color.b, 0);
      EXPECT_TRUE(log_.Contains("Not Currency"));
      EXPECT_EQ(Menu().state, MenuManager::State::TrackSelect);
    }
    TearDown();
  }
}

TEST_F(SelectionTest, EachCardShowsItsTournamentAndChargesTheFeeItShows) {
  for (int card = 0; card < 3; ++card) {
    SCOPED_TRACE(card);
    RestartGame();
    SetUp();
    OpenPanel(10000);
    // Looked up again for each card, after the restart, so that it belongs to the game now
    // running.
    const Tournament& t = TournamentManager::Instance()->tournaments[card];
    const TournamentSelectionCard& shown = Panel().tournaments.at(card);
    EXPECT_EQ(shown.title->text, t.title);
    EXPECT_EQ(shown.rewardText->text, std::to_string(t.winPrizeCoins));
    EXPECT_EQ(shown.prizeTrophy->sprite, t.winPrizeTrophy);
    // Read from the label before the press, so the coins taken are compared with what the player
    // was shown and not only with the tournament's data.
    const int fee = std::stoi(shown.entryFeeText->text);
    EXPECT_EQ(fee, t.entryFeeCoins);
    Press("EnterTournament(" + std::to_string(card) + ")");
    EXPECT_EQ(CurrencyStore::Get(), 10000 - fee);
    EXPECT_EQ(TournamentManager::Instance()->SelectedTournamentIndex(), card);
    TearDown();
  }
}

TEST_F(SelectionTest, NoFeeIsTakenForARaceSceneThatCannotLoad) {
  CountStarts();
  OpenPanel(1000);
  // Changed while the panel is already open, so the refusal has to come from the press itself,
  // before the fee is taken or the tournament starts.
  Menu().menuTracks[Menu().trackIndex].sceneName = "NoSuchTrack";
  Press("EnterTournament(0)");
  EXPECT_EQ(CurrencyStore::Get(), 1000);
  EXPECT_EQ(starts, 0);
  EXPECT_TRUE(log_.Contains(
      "[TournamentSelection] The race scene 'NoSuchTrack' cannot be loaded; no entry fee taken."));
  EXPECT_EQ(Menu().state, MenuManager::State::TrackSelect);
}

TEST_F(SelectionTest, TheCoinLabelsFollowTheBalanceEachTimeThePanelIsShown) {
  OpenPanel(700);
  EXPECT_EQ(TextOf("TournamentCoins"), "700");
  for (int showing = 1; showing <= 2; ++showing) {
    SCOPED_TRACE(showing);
    // A redraw elsewhere in the menu (a purchase, say) while the panel stays up.
    CurrencyStore::Set(100 * showing);
    // The label is expected to follow this event while the panel stays up. The second pass, with
    // 200 coins, shows that it still does after the panel has been hidden and shown again.
    MenuManager::CoinUpdate.Raise();
    EXPECT_EQ(TextOf("TournamentCoins"), std::to_string(100 * showing));
    Press("Back");
    // Without a real hide, the next press would not count as a new showing.
    ASSERT_FALSE(Menu().TournamentModePanel->activeInHierarchy());
    Press("OnClickModeBtn(Tournament)");
  }
}

TEST_F(SelectionTest, ShowingThePanelDrawsTheAiEntriesAgain) {
  OpenPanel(700);
  std::vector<std::string> first;
  // The second seats are compared because the player holds the first seat of the first race. One
  // differing name among the four is enough to pass.
  for (const auto& race : Selected().quarterFinal) first.push_back(race->racer2->name);
  Press("Back");
  Press("OnClickModeBtn(Tournament)");
  std::vector<std::string> second;
  for (const auto& race : Selected().quarterFinal) second.push_back(race->racer2->name);
  EXPECT_NE(first, second);
}

}  // namespace
}  // namespace tournament_test
