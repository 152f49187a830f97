// The career level controller: the countdown and its warning phase, objectives one finish
// point at a time, the win and the loss decided once, the reward tiers and the coins they
// pay, the next level unlocked, the final level, leaving a tournament, and levels it cannot
// play.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/audio.h"
#include "platform/log.h"
#include "platform/run_summary.h"
#include "platform/time.h"
#include "race/career_level_fixture.h"
#include "shell/currency_store.h"
#include "tournament/tournament_manager.h"

namespace {

using namespace engine;
using race_test::CareerLevelTest;
using race_test::LevelPlan;

// A tier holding a single coin reward; min and max are percentages of the time limit still left.
Reward_Data Tier(int min, int max, int coins) {
  return {min, max, {{RewardTypes::Coins, coins}}};
}

TEST_F(CareerLevelTest, TheCountdownShowsMinutesAndSecondsAndTurnsRedInItsLastFifteen) {
  Play({LevelPlan{1, 30, true, 3, {}}});
  Text& timer = *Ui().Timer_txt;
  EXPECT_TRUE(Shown(Ui().Timer));
  EXPECT_EQ(timer.text, "01:29") << "the first tick runs at the start";
  // {seconds since the start, text, red, warning sound on}
  struct Case {
    double at;
    const char* text;
    bool red;
  };
  // Times are taken 0.02 s past a whole second so that its tick has surely run. The first tick is
  // at 0 s, so by 60.02 s there have been 61 ticks and 90 - 61 leaves 00:29; by 74.02 s there have
  // been 75, which leaves 00:15, the first red value.
  const Case cases[] = {{1.02, "01:28", false},
                        {60.02, "00:29", false},
                        {74.02, "00:15", true},
                        {88.02, "00:01", true}};
  double now = 0;
  for (const Case& c : cases) {
    // The case times count from the start of the level, so only the difference is run.
    Seconds(c.at - now);
    now = c.at;
    EXPECT_EQ(timer.text, c.text) << c.at;
    EXPECT_EQ(timer.color == Color::red(), c.red) << c.at;
    EXPECT_EQ(Shown(Controller().SFX_Elements.CountDown), c.red) << c.at;
    EXPECT_EQ(Controller().outcome(), Kbr_GameController::Outcome::Playing);
  }
  // At 89.02 s the 90th tick has run.
  Seconds(1);  // 00:00 with objectives left: lost, reason 0
  EXPECT_EQ(timer.text, "00:00");
  EXPECT_EQ(GameManager::Instance().GameStatus, "Loose");
  EXPECT_EQ(Controller().outcome(), Kbr_GameController::Outcome::Lost);
  EXPECT_FALSE(Shown(Controller().SFX_Elements.CountDown));
  EXPECT_TRUE(Shown(Ui().ReasonObject));
  EXPECT_EQ(Ui().GameOverText->text, "TIME IS UP!");
  EXPECT_FALSE(Shown(Controller().SFX_Elements.BGMusicLoops[0]));
  EXPECT_FALSE(Shown(Ui().LevelFailed)) << "after the loss delay";
  // The fixture sets the loss delay to 1 s, so 1.1 s is just past it.
  Seconds(1.1);
  EXPECT_TRUE(Shown(Ui().LevelFailed));
  Seconds(2);
  EXPECT_EQ(Time::timeScale(), 0.0f);
  EXPECT_EQ(SaveData::Instance->Level, 1);
  // Once the level is decided a pause must be refused, or its menu would open over the result.
  Controller().PauseGame();  // the pause button under the dialog
  EXPECT_FALSE(Shown(Ui().PauseMenu));
}

TEST_F(CareerLevelTest, ObjectivesComeOneFinishPointAtATimeAndTheLastWins) {
  // The second plan is never played; it keeps level 1 from being the final one, which would show
  // FinalComplete instead.
  Play({LevelPlan{1, 30, true, 3, {}}, LevelPlan{}});
  EXPECT_TRUE(Shown(Controller().Levels[0].LevelObject));
  EXPECT_EQ(GameManager::Instance().Objectives, 3);
  for (int j = 0; j < 3; ++j) {
    EXPECT_TRUE(Finish(j).activeSelf()) << j;
    for (int k = j + 1; k < 3; ++k) EXPECT_FALSE(Finish(k).activeSelf()) << k;
    EXPECT_EQ(Ui().InstructionText->text, "Objective " + std::to_string(j + 1));
    Seconds(2);
    // Each call hides the current finish point and shows the next one; the third finds none left
    // and wins at once, with only the dialog delayed.
    GameManager::Instance().TaskComplete();
    EXPECT_FALSE(Finish(j).activeSelf()) << j;
  }
  EXPECT_EQ(Controller().outcome(), Kbr_GameController::Outcome::Won);
  // Three objectives of 2 s each make 6 s, so seven ticks have run, at 0 to 6 s: 90 - 7 = 83 s.
  EXPECT_EQ(Ui().Timer_txt->text, "01:23");
  Seconds(5);
  EXPECT_EQ(Ui().Timer_txt->text, "01:23") << "the countdown stops with the win";
  EXPECT_TRUE(Shown(Ui().LevelComplete));
  EXPECT_FALSE(Shown(Ui().FinalComplete));
  EXPECT_EQ(SaveData::Instance->Level, 2);
  EXPECT_EQ(SaveJson()["Level"], 2) << "saved at once";
}

TEST_F(CareerLevelTest, AWinIsDecidedOnceAndPaysOnce) {
  Play({LevelPlan{2, 0, true, 1, {Tier(0, 100, 250)}}});
  const int before = CurrencyStore::Get();
  // The first call decides the win. The repeated report and the late loss must both be ignored, or
  // the 250 coins would be paid twice or a failed dialog would appear over the win.
  GameManager::Instance().TaskComplete();
  GameManager::Instance().TaskComplete();
  GameManager::Instance().GameLoose(0);
  Seconds(4);
  EXPECT_EQ(CurrencyStore::Get(), before + 250);
  EXPECT_EQ(Controller().coinsPaid(), 250);
  EXPECT_EQ(Controller().outcome(), Kbr_GameController::Outcome::Won);
  EXPECT_FALSE(Shown(Ui().LevelFailed));
  EXPECT_FALSE(Shown(Ui().ReasonObject));
  EXPECT_EQ(Ui().RewardTexts[0]->text, "+250 COINS");
  int rewardLines = 0;
  // The whole line is compared, so a second payment would show up as a second match.
  for (const LogLine& l : log_.lines()) rewardLines += l.text == "Reward # 0-> 250 Coins";
  EXPECT_EQ(rewardLines, 1);
}

TEST_F(CareerLevelTest, ALossStaysALossWhenTheLastObjectiveIsReportedAfterIt) {
  Play({LevelPlan{1, 0, true, 1, {Tier(0, 100, 250)}}});
  const int before = CurrencyStore::Get();
  // The same race of events the other way round: the loss comes first, so the objective reported
  // after it must pay nothing and unlock nothing.
  GameManager::Instance().GameLoose(0);
  GameManager::Instance().TaskComplete();
  Seconds(4);
  EXPECT_EQ(Controller().outcome(), Kbr_GameController::Outcome::Lost);
  EXPECT_EQ(CurrencyStore::Get(), before);
  EXPECT_EQ(SaveData::Instance->Level, 1);
  EXPECT_TRUE(Shown(Ui().LevelFailed));
}

// {time limit s, seconds driven, tiers, coins paid}. A tier's bounds are both inclusive.
TEST_F(CareerLevelTest, RewardTiersMatchThePercentOfTheTimeLeft) {
  struct Case {
    int limit;
    int driven;
    std::vector<Reward_Data> tiers;
    int coins;
  };
  const std::vector<Case> cases = {
      {120, 90, {Tier(0, 30, 100), Tier(31, 100, 500)}, 100},  // 30 left: 25 %
      {100, 70, {Tier(0, 29, 100), Tier(30, 100, 500)}, 500},  // 30 %: the lower bound
      {100, 70, {Tier(0, 30, 100), Tier(31, 100, 500)}, 100},  // 30 %: the upper bound
      {100, 10, {Tier(0, 100, 100), Tier(80, 95, 40)}, 140},   // overlapping tiers both pay
      {100, 10, {{50, 100, {{RewardTypes::Other, 7}}}}, 0},    // not coins: logged only
  };
  for (const Case& c : cases) {
    // An outcome is decided once per level, so each case needs a fresh game.
    RestartGame();
    Play({LevelPlan{c.limit / 60, c.limit % 60, true, 1, c.tiers}});
    const int before = CurrencyStore::Get();
    // Ticks run at 0, 1, 2 s and so on, so N ticks are done just after N - 1 seconds. For 90 s
    // driven, 89.02 s are run, which leaves 30 of 120 s, or 25 %.
    Seconds(c.driven - 1 + 0.02);  // the first tick ran at the start
    GameManager::Instance().TaskComplete();
    // The tiers are paid during the TaskComplete call, so no wait for the dialog is needed.
    EXPECT_EQ(CurrencyStore::Get() - before, c.coins) << c.limit << " " << c.driven;
    EXPECT_FLOAT_EQ(Controller().TimePerct, 100.0f * (c.limit - c.driven) / c.limit);
  }
}

TEST_F(CareerLevelTest, ALevelWithoutATimeLimitHasNoTimeTiers) {
  Play({LevelPlan{0, 0, false, 1, {Tier(0, 100, 300)}}});
  EXPECT_FALSE(Shown(Ui().Timer));
  const int before = CurrencyStore::Get();
  GameManager::Instance().TaskComplete();
  EXPECT_EQ(Controller().outcome(), Kbr_GameController::Outcome::Won);
  // With a limit of 0 the percentage would be 0 / 0, which is not a number. The tier covers 0 to
  // 100 and would match any real percentage, so paying nothing shows that tiers are skipped
  // without a limit.
  EXPECT_FALSE(std::isnan(Controller().TimePerct));
  EXPECT_EQ(CurrencyStore::Get(), before);
  EXPECT_FALSE(log_.Contains("Reward #"));
}

TEST_F(CareerLevelTest, WinningAnEarlierLevelLeavesTheProgressAlone) {
  // SaveData::Instance has to exist before its level can be set.
  EnsureGameInitialized();
  SaveData::Instance->Level = 3;
  Play({LevelPlan{}, LevelPlan{}, LevelPlan{}}, 2);
  for (int j = 0; j < 3; ++j) GameManager::Instance().TaskComplete();
  Seconds(4);
  EXPECT_TRUE(Shown(Ui().LevelComplete));
  // Level 3 is already open, so winning level 2 again must not simply add one and reach 4.
  EXPECT_EQ(SaveData::Instance->Level, 3);
  EXPECT_FALSE(Shown(Controller().Levels[0].LevelObject)) << "only the current level stays";
}

TEST_F(CareerLevelTest, TheFinalLevelShowsTheFinalDialogAndHasNoNextLevel) {
  // Two plans make PlayableLevels 2, so level 2 is the last.
  Play({LevelPlan{}, LevelPlan{}}, 2);
  SaveData::Instance->Level = 2;
  for (int j = 0; j < 3; ++j) GameManager::Instance().TaskComplete();
  Seconds(4);
  EXPECT_TRUE(Shown(Ui().FinalComplete));
  EXPECT_FALSE(Shown(Ui().LevelComplete));
  // With no level after this one the call must do nothing: no new number and no loading screen.
  Controller().NextLevel();
  Frames(2);
  EXPECT_EQ(GameManager::Instance().CurrentLevel, 2);
  EXPECT_FALSE(Shown(Ui().LoadingScreen));
}

TEST_F(CareerLevelTest, NextLevelPlaysTheNextOne) {
  Play({LevelPlan{}, LevelPlan{1, 0, true, 2, {}}});
  for (int j = 0; j < 3; ++j) GameManager::Instance().TaskComplete();
  Seconds(4);
  Controller().NextLevel();
  Frames(2);
  // The scene was built again, so Controller() has to look up the new object; a reference kept
  // from before the load would dangle.
  EXPECT_EQ(Controller().currentLevel, 2);
  EXPECT_EQ(Controller().outcome(), Kbr_GameController::Outcome::Playing);
  EXPECT_EQ(Time::timeScale(), 1.0f);
  EXPECT_EQ(GameManager::Instance().Objectives, 2);
  // A limit of one minute less the tick at the start.
  EXPECT_EQ(Ui().Timer_txt->text, "00:59");
}

TEST_F(CareerLevelTest, LeavingInATournamentCancelsIt) {
  int ended = 0;
  auto handle = Tournament::onTournamentEnd.Subscribe([&] { ++ended; });
  GameObject& keeper = GameObject::Create("TournamentManager");
  auto& manager = keeper.AddComponent<TournamentManager>();
  manager.tournaments.resize(1);
  // Play loads another scene, which would otherwise destroy the manager before MainMenu() can
  // reach it.
  DontDestroyOnLoad(keeper);
  Frames(1);
  ASSERT_EQ(TournamentManager::Instance(), &manager);
  GameManager::Instance().Mode = GameManager::SelectedMode::TournamentMode;
  Play({LevelPlan{}});
  Controller().MainMenu();
  EXPECT_EQ(ended, 1);
  GameManager::Instance().Mode = GameManager::SelectedMode::CareerMode;
  Frames(2);
  EXPECT_EQ(engine().activeSceneName(), "MainMenu");
  // The event outlives the test and the handler refers to the local counter, so it must be removed
  // before the test returns.
  Tournament::onTournamentEnd.Unsubscribe(handle);
}

// The car menu sets CurrentLevel up to its track count.
TEST_F(CareerLevelTest, ALevelTheSceneDoesNotHaveIsRefused) {
  // Levels count from 1 and two exist, so these are both sides of the range, near and far.
  for (int level : {0, 3, 16, -1}) {
    RestartGame();
    Play({LevelPlan{}, LevelPlan{}}, level);
    // The summary is read before the next frames, which leave for LevelSelection and take the
    // controller with them.
    Json m = engine().GetService<RunSummary>().Build(0)["missions"];
    EXPECT_EQ(m["state"], "refused") << level;
    EXPECT_TRUE(log_.Contains(
        "Level " + std::to_string(level) + " does not exist ! Back to the level selection.",
        LogLevel::Error));
    Frames(2);
    EXPECT_EQ(engine().activeSceneName(), "LevelSelection") << level;
  }
}

TEST_F(CareerLevelTest, SoundFollowsThePlayersChoiceOnStartResumeAndRetry) {
  EnsureGameInitialized();
  SaveData::Instance->UseAudio = false;
  // Sound is switched on first, so a paused listener afterwards can only be the controller's
  // doing.
  AudioListener::SetPause(false);
  Play({LevelPlan{}});
  EXPECT_TRUE(AudioListener::pause());
  Controller().PauseGame();
  EXPECT_EQ(Time::timeScale(), 0.0f);
  EXPECT_TRUE(Shown(Ui().PauseMenu));
  Controller().ResumeGame();
  EXPECT_EQ(Time::timeScale(), 1.0f);
  // Resuming restarts the clock but must not bring back sound the player turned off.
  EXPECT_TRUE(AudioListener::pause());
  AudioListener::SetPause(false);
  Controller().RetryLevel();
  Frames(2);
  EXPECT_TRUE(AudioListener::pause());
  // The choice is read again on resume, so a change made during the level takes effect.
  SaveData::Instance->UseAudio = true;
  Controller().ResumeGame();
  EXPECT_FALSE(AudioListener::pause());
}

TEST_F(CareerLevelTest, AuthoringGapsAreLoggedAndTheLevelCarriesOn) {
  Play({LevelPlan{1, 0, true, 0, {}}});
  EXPECT_TRUE(log_.Contains("No Objectives have been defined in the inspector !", LogLevel::Error));
  GameManager::Instance().SwitchPlayer(4, true);
  EXPECT_TRUE(log_.Contains("Player at index-> 4 does not exist !", LogLevel::Error));
  // An objective with no finish point, counted as the one remaining, puts an empty reference in
  // the path of the loss.
  Controller().Levels[0].Objectives.push_back({Ref<GameObject>(), ""});
  GameManager::Instance().Objectives = 1;
  // The fixture has only reason 0. A missing reason costs the text and a log line, but the level
  // is still lost.
  GameManager::Instance().GameLoose(3);
  EXPECT_TRUE(log_.Contains("Game over reason for index 3 does not exist !", LogLevel::Error));
  EXPECT_EQ(Controller().outcome(), Kbr_GameController::Outcome::Lost);
}

TEST_F(CareerLevelTest, TheSummaryReportsTheLevel) {
  Play({LevelPlan{1, 0, true, 1, {Tier(0, 100, 80)}}, LevelPlan{}});
  Seconds(10);
  GameManager::Instance().TaskComplete();
  // The dialog is named in the summary only after the win delay of 1 s.
  Seconds(4);
  Json m = engine().GetService<RunSummary>().Build(0)["missions"];
  EXPECT_EQ(m["level"], 1);
  EXPECT_EQ(m["state"], "won");
  // Ticks at 0 to 10 s make eleven: 60 - 11 = 49.
  EXPECT_EQ(m["timeLeft"], 49.0);
  EXPECT_EQ(m["objectivesLeft"], 0);
  EXPECT_EQ(m["coinsPaid"], 80);
  EXPECT_EQ(m["dialog"], "LevelComplete");
}

}  // namespace
