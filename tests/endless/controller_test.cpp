// The run controller: display, grants, hits, the end of a run, pause and leaving.
#include <gtest/gtest.h>

#include "endless/checkpoint.h"
#include "endless/gameplay_controller.h"
#include "platform/analytics.h"
#include "platform/physics.h"
#include "platform/settings.h"
#include "platform/time.h"
#include "shell/currency_store.h"
#include "shell/game_manager.h"
#include "shell/kbr_consent_script.h"
#include "shell/save_data.h"
#include "support/world.h"

using namespace engine;

namespace {

// A scene with the run controller wired to its labels, end and pause screens and time bar. The
// fixture itself runs no frame, so a test can still change the controller's settings before its
// first one.
class ControllerTest : public testing_support::WorldTest {
 protected:
  ControllerTest() {
    GameManager::ResetForTests();
    SaveData::Instance.reset();
    // Restarting and leaving a run load these scenes by name; empty builders are enough, because
    // the tests only look at which scene is active.
    engine().catalogue().Add("MainMenu", [] {});
    engine().catalogue().Add("Endless", [] {});
    // The player agreed to analytics on an earlier start.
    PlayerPrefs::SetInt(Kbr_ConsentScript::kAcceptedKey, 1);
    engine().StartScene("Endless");
    GameObject& go = GameObject::Create("Run");
    auto make = [&](const std::string& name, const std::string& text) {
      auto& t = GameObject::Create(name).AddComponent<Text>();
      t.text = text;
      return &t;
    };
    timeText = make("Time", "");
    coinsText = make("Coins", "");
    // The hits label starts out filled, so a test can tell whether the first frame leaves it
    // alone.
    hitsText = make("Hits", "3");
    endScreen = &GameObject::Create("End");
    endScreen->SetActive(false);
    pauseScreen = &GameObject::Create("Pause");
    pauseScreen->SetActive(false);
    timeBar = &GameObject::Create("TimeBar").AddComponent<Image>();
    c = &go.AddComponent<GameplayController>();
    c->gameplayTimerText = timeText;
    c->collectedCoinsText = coinsText;
    c->allowedHitsText = hitsText;
    c->gameEndScreen = endScreen;
    c->gamePauseScreen = pauseScreen;
    c->gameplayTimerFillbar = timeBar;
  }
  ~ControllerTest() override {
    GameManager::ResetForTests();
    SaveData::Instance.reset();
  }
  // Counts the failure events recorded so far; value, when given, receives the text of the last
  // one and stays untouched when there is none.
  int FailedEvents(std::string* value = nullptr) {
    int n = 0;
    for (const auto& e : engine().GetService<AnalyticsService>().events())
      if (e.name == "endless_mode_failed") {
        ++n;
        if (value) *value = e.value;
      }
    return n;
  }

  Text *timeText, *coinsText, *hitsText;
  GameObject *endScreen, *pauseScreen;
  Image* timeBar;
  GameplayController* c;
};

// 12.25 and 12.75 are exact in binary, so they are true ties and go to the even digit: 12.2 and
// 12.8. 10.05f is stored slightly above 10.05, so it is no tie and rounds up to 10.1. Small
// negatives such as -0.02 must read "0", not "-0".
TEST(HudFormat, OneDecimalHalfToEvenWithoutTrailingZero) {
  struct Case {
    float value;
    const char* text;
  } cases[] = {{14.3f, "14.3"},         {15.0f, "15"},   {14.98f, "15"},  {12.25f, "12.2"},
               {12.75f, "12.8"},        {0.04f, "0"},    {-0.02f, "0"},   {-1.26f, "-1.3"},
               {1000.0f, "1000"},       {-0.5f, "-0.5"}, {-30.0f, "-30"}, {10.05f, "10.1"},
               {123456.7f, "123456.7"}, {0.1f, "0.1"},   {9.96f, "10"}};
  for (const Case& k : cases) EXPECT_EQ(FormatOneDecimal(k.value), k.text) << k.value;
}

TEST_F(ControllerTest, FreshRunShowsFullTimeNoCoinsAndKeepsTheHitsText) {
  Frames(1);
  EXPECT_EQ(GameplayController::Instance(), c);
  // One decimal is shown, so a clock one frame short of 15 s, about 14.98, still reads "15".
  EXPECT_EQ(timeText->text, "15");
  EXPECT_EQ(coinsText->text, "0");
  EXPECT_EQ(hitsText->text, "3");
  EXPECT_TRUE(GameManager::Instance().Initialized);
  int started = 0;
  // Each comparison result adds 1 or 0, so the sum counts the start events; exactly one is
  // expected.
  for (const auto& e : engine().GetService<AnalyticsService>().events())
    started += e.name == "endless_mode_started" && e.value == "started";
  EXPECT_EQ(started, 1);
}

TEST_F(ControllerTest, SpeedShowsKilometresPerHour) {
  GameObject& car = GameObject::Create("Car");
  car.tag = "Player";
  auto& body = car.AddComponent<Rigidbody>();
  // Without gravity the body keeps just the forward velocity set below, so no falling speed creeps
  // into the figure.
  body.useGravity = false;
  auto& speed = GameObject::Create("Speed").AddComponent<Text>();
  c->playerSpeedText = &speed;
  Frames(1);
  // The test never assigns playerRb: the controller has to find the car's body by itself.
  ASSERT_EQ(c->playerRb.get(), &body);
  struct Case {
    float metresPerSecond;
    const char* text;
  } cases[] = {{25, "90 KMPH"}, {60, "216 KMPH"}, {16.75f, "60.3 KMPH"}, {0, "0 KMPH"}};
  // Metres per second times 3.6: 16.75 gives 60.3, while 25 gives 90 with no trailing ".0".
  for (const Case& k : cases) {
    body.SetVelocity({0, 0, k.metresPerSecond});
    Frames(1);
    EXPECT_EQ(speed.text, k.text) << k.metresPerSecond << " m/s";
  }
}

// A label is formatted again only when its figure changes, yet one written over elsewhere
// shows the figure again on the next frame.
TEST_F(ControllerTest, HeadUpLabelsComeBackWhenWrittenOver) {
  GameObject& car = GameObject::Create("Car");
  car.tag = "Player";
  auto& body = car.AddComponent<Rigidbody>();
  body.useGravity = false;
  auto& speed = GameObject::Create("Speed").AddComponent<Text>();
  c->playerSpeedText = &speed;
  body.SetVelocity({0, 0, 25});
  Frames(2);
  EXPECT_EQ(speed.text, "90 KMPH");
  // Both labels are blanked while the speed stays at 25 m/s, so a check on the changed figure
  // alone would leave the speed label empty.
  speed.text = "";
  timeText->text = "";
  c->gameplayTimeInSeconds = 9.96f;  // 9.94 after the frame
  Frames(1);
  EXPECT_EQ(speed.text, "90 KMPH");
  // 9.96 itself would read "10", so "9.9" shows that the label is written after the frame's time
  // has been taken off.
  EXPECT_EQ(timeText->text, "9.9");
}

// Each bolt lamp is switched straight to its state: one already lit is not put out and lit
// again every frame (its behaviours would see OnDisable and OnEnable each time).
TEST_F(ControllerTest, BoltLampsChangeOnlyWhenTheCountDoes) {
  // Counts how often its object is switched on and off, which the final active state alone would
  // not reveal.
  struct Lamp : Behaviour {
    int enables = 0, disables = 0;
    void OnEnable() override { ++enables; }
    void OnDisable() override { ++disables; }
  };
  std::vector<Lamp*> lamps;
  for (int i = 0; i < 3; ++i) {
    GameObject& go = GameObject::Create("Bolt" + std::to_string(i));
    c->boltsCollectedIndicators[i] = &go.AddComponent<Image>();
    // The counter shares the Image's object, so it is switched together with the lamp.
    lamps.push_back(&go.AddComponent<Lamp>());
  }
  c->boltsCollected = 1;
  Frames(3);
  EXPECT_TRUE(lamps[0]->gameObject().activeSelf());
  EXPECT_FALSE(lamps[1]->gameObject().activeSelf());
  EXPECT_FALSE(lamps[2]->gameObject().activeSelf());
  // The single enable comes from the lamp's creation; three frames with one bolt collected add no
  // more.
  EXPECT_EQ(lamps[0]->enables, 1);
  EXPECT_EQ(lamps[0]->disables, 0);
  // The second lamp starts lit, is put out once and is then left alone.
  EXPECT_EQ(lamps[1]->disables, 1);
}

// A grant adds to what is left and makes the sum the bar's new maximum, so the bar is full again:
// 2.5 + 10 sets both the time and its total to 12.5, and 4 + 10 sets both magnet figures to 14.
TEST_F(ControllerTest, GrantsRefillTheirBars) {
  Frames(1);
  c->gameplayTimeInSeconds = 2.5f;
  c->AddGameplayTime(10);
  EXPECT_FLOAT_EQ(c->gameplayTimeInSeconds, 12.5f);
  EXPECT_FLOAT_EQ(c->totalGameplayTime, 12.5f);

  c->magnetLifeTime = 4;
  c->AddMagnetLifeTime(10);
  EXPECT_FLOAT_EQ(c->magnetLifeTime, 14);
  EXPECT_FLOAT_EQ(c->maxMagnetLifeTime, 14);
  EXPECT_TRUE(c->IsMagnetActive());
  c->AddBoosterLifeTime(6);
  EXPECT_FLOAT_EQ(c->maxBoosterLifeTime, 6);
  // The 6 s booster has run out, while the magnet still has about 7.9 of its 14 s.
  Seconds(6.1);
  EXPECT_FALSE(c->IsBoosterActive());
  EXPECT_TRUE(c->IsMagnetActive());
}

// At three hits a grant changes nothing. From two, a grant of 1.9 brings the count to three and
// not beyond.
TEST_F(ControllerTest, HealthOnlyHelpsBelowThreeHits) {
  Frames(1);
  c->AddHealthCount(1.9f);
  EXPECT_EQ(c->allowedHits, 3);
  EXPECT_EQ(hitsText->text, "3");
  c->allowedHits = 2;
  c->AddHealthCount(1.9f);
  EXPECT_EQ(c->allowedHits, 3);
  EXPECT_EQ(hitsText->text, "3");
}

TEST_F(ControllerTest, FourthHitEndsTheRunAndPaysOnce) {
  CurrencyStore::Set(100);
  Frames(1);
  c->UpdateCoins(7);
  Seconds(2.5);
  Time::SetTimeScale(0);  // a pause does not count as play
  // These three seconds pass with the time scale at 0; the stay time reported below must leave
  // them out.
  Seconds(3);
  Time::SetTimeScale(1);
  Seconds(0.4);
  // Three hits take the count from 3 to 0, and the run still goes on. Only the fourth, which takes
  // it to -1, ends it, and the label stops at 0 instead of showing the negative count.
  for (int i = 0; i < 3; ++i) c->ConsumeHit();
  EXPECT_EQ(c->currentGameState, GameState::PLAYING);
  EXPECT_EQ(hitsText->text, "0");
  c->ConsumeHit();
  EXPECT_EQ(c->allowedHits, -1);
  EXPECT_EQ(hitsText->text, "0");
  EXPECT_EQ(c->currentGameState, GameState::END);
  EXPECT_TRUE(endScreen->activeSelf());
  // The 100 coins held before plus the 7 collected in the run.
  EXPECT_EQ(CurrencyStore::Get(), 107);
  std::string value;
  EXPECT_EQ(FailedEvents(&value), 1);
  // About 2.9 s of play are reported as 2 whole seconds; with the pause counted it would be 5.
  EXPECT_EQ(value, "StayTime 2 Seconds");
  c->ConsumeHit();  // a late contact must not pay again
  Seconds(3);
  EXPECT_EQ(CurrencyStore::Get(), 107);
  EXPECT_EQ(FailedEvents(), 1);
  float left = c->gameplayTimeInSeconds;
  Seconds(1);
  EXPECT_FLOAT_EQ(c->gameplayTimeInSeconds, left);  // END stops the clock
}

TEST_F(ControllerTest, TimeOutEndsTheRunLikeTheLastHit) {
  CurrencyStore::Set(0);
  // Set before the first frame, so the run starts with a one second clock and the 1.5 s below
  // carry it past the end.
  c->startGameplayTime = 1;
  Frames(1);
  c->UpdateCoins(4);
  Seconds(1.5);
  EXPECT_EQ(c->currentGameState, GameState::END);
  EXPECT_TRUE(endScreen->activeSelf());
  EXPECT_EQ(CurrencyStore::Get(), 4);
  std::string value;
  EXPECT_EQ(FailedEvents(&value), 1);
  EXPECT_EQ(value, "StayTime 1 Seconds");
  // Frames after the end must not pay the 4 coins a second time.
  Seconds(2);
  EXPECT_EQ(CurrencyStore::Get(), 4);
}

TEST_F(ControllerTest, PauseStopsTheClockAndResumeContinues) {
  Frames(1);
  c->AddMagnetLifeTime(5);
  Seconds(1);
  c->PauseGame();
  EXPECT_EQ(c->currentGameState, GameState::PAUSED);
  EXPECT_TRUE(pauseScreen->activeSelf());
  EXPECT_TRUE(AudioListener::pause());
  // Both countdowns are noted after the pause begins, so the two seconds that follow must leave
  // them exactly as they are.
  float time = c->gameplayTimeInSeconds, magnet = c->magnetLifeTime;
  Seconds(2);
  EXPECT_FLOAT_EQ(c->gameplayTimeInSeconds, time);
  EXPECT_FLOAT_EQ(c->magnetLifeTime, magnet);
  c->ResumeGame();
  EXPECT_FALSE(pauseScreen->activeSelf());
  EXPECT_FALSE(AudioListener::pause());
  Seconds(1);
  // The 0.02 s tolerance leaves room for a single frame of about 0.0167 s.
  EXPECT_NEAR(c->gameplayTimeInSeconds, time - 1, 0.02);
  EXPECT_NEAR(c->magnetLifeTime, magnet - 1, 0.02);
}

// Both ways out end the run without the payout and the failure event that a lost run brings: the
// balance stays at 50 and the 9 collected coins are dropped.
TEST_F(ControllerTest, RestartAndExitPayNothing) {
  for (bool exit : {false, true}) {
    CurrencyStore::Set(50);
    // The restart of the first pass changed the scene and took the old controller with it, so the
    // second pass needs a new one, and c must point to it.
    if (!GameplayController::Instance()) {
      GameObject& go = GameObject::Create("Run");
      c = &go.AddComponent<GameplayController>();
    }
    Frames(1);
    c->UpdateCoins(9);
    c->PauseGame();
    if (exit)
      c->ExitGame();
    else
      c->RestartGame();
    EXPECT_EQ(c->currentGameState, GameState::END);
    // The next scene needs a running clock, although the run was left from its pause.
    EXPECT_EQ(Time::timeScale(), 1);
    Seconds(1);
    EXPECT_EQ(engine().activeSceneName(), exit ? "MainMenu" : "Endless");
    EXPECT_EQ(CurrencyStore::Get(), 50);
    // Events pile up over both passes, so zero here covers the restart as well as the exit.
    EXPECT_EQ(FailedEvents(), 0);
  }
}

// The player's sound switch outlives the pause screen: resuming, restarting or leaving a
// run brings the sound back only when it was on.
TEST_F(ControllerTest, LeavingThePauseFollowsTheSoundSwitch) {
  enum class Way { Resume, Restart, Exit };
  for (bool soundOn : {false, true})
    for (Way way : {Way::Resume, Way::Restart, Way::Exit}) {
      SCOPED_TRACE(std::string(way == Way::Resume    ? "resume"
                               : way == Way::Restart ? "restart"
                                                     : "exit") +
                   (soundOn ? ", sound on" : ", sound off"));
      // A resumed run lives on into the next pass; a restart or an exit takes it away, and only
      // then is a new one made.
      if (!GameplayController::Instance())
        c = &GameObject::Create("Run").AddComponent<GameplayController>();
      Frames(1);
      // The fixture dropped the record, so it has to exist again after a frame before the switch
      // can be set on it.
      ASSERT_TRUE(SaveData::Instance);
      SaveData::Instance->UseAudio = soundOn;
      // Brings the listener in line with the switch, so that no pass inherits the state the
      // previous one left.
      AudioListener::SetPause(!soundOn);
      c->PauseGame();
      EXPECT_TRUE(AudioListener::pause());
      if (way == Way::Resume)
        c->ResumeGame();
      else if (way == Way::Restart)
        c->RestartGame();
      else
        c->ExitGame();
      EXPECT_EQ(AudioListener::pause(), !soundOn);
      // Gives a requested scene change time to finish before the next pass looks for a live
      // controller.
      Seconds(0.5);
    }
}

// The spawn offset counts for each gate, not just the first: 1000 + 5 gives 1005, and another 1005
// gives 2010 rather than 2005.
TEST_F(ControllerTest, CheckpointsArePlacedOneSpacingApart) {
  std::vector<float> placed;
  c->checkpointSpawnOffset = {0, 0, 5};
  c->checkpointPrefab = Prefab{"Gate", [&](GameObject& root) {
                                 root.AddComponent<Checkpoint>();
                                 // Reads the position while the gate is being built, so the spawn
                                 // position must already be set by then.
                                 placed.push_back(root.transform().position().z);
                               }};
  Frames(1);
  ASSERT_EQ(placed.size(), 1u);
  EXPECT_FLOAT_EQ(placed[0], 1005);
  // Raised without a car or a contact; the next gate must be placed within the call, as no frame
  // runs before the check.
  Checkpoint::OnCheckpointPicked.Raise();
  ASSERT_EQ(placed.size(), 2u);
  EXPECT_FLOAT_EQ(placed[1], 2010);
  EXPECT_EQ(c->figures().checkpointsTaken, 1);
}

}  // namespace
