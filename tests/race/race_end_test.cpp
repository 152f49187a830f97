// A race's end as the game adds it to the kit: the first place's reward paid at the finish
// (coins, the new-best bonus, the next career level, a car), the result reported, a failed
// race reported, the reward panel's highlight, and an interstitial on every pause. The races
// run on the kit's test loop, the cars carried, with the game's race end and display on it.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/scenes/race_rewards.h"
#include "app/scenes/services_object.h"
#include "kits/racing/best_lap_record.h"
#include "platform/analytics.h"
#include "platform/audio.h"
#include "platform/settings.h"
#include "platform/storage.h"
#include "race/race_kit_fixture.h"
#include "shell/currency_store.h"
#include "shell/game_manager.h"
#include "shell/kbr_consent_script.h"
#include "shell/kbr_save_load.h"
#include "shell/my_ads_manager.h"
#include "shell/save_data.h"

namespace {

using namespace race_kit_test;
using Mode = GameManager::SelectedMode;

class RaceEndTest : public RaceKitTest {
 protected:
  RaceEndTest() { ResetShell(); }
  ~RaceEndTest() override { ResetShell(); }
  static void ResetShell() {
    GameManager::ResetForTests();
    SaveData::Instance.reset();
    MyAdsManager::instance.reset();
  }

  struct Game {
    Mode mode = Mode::CareerMode;
    int level = 1;              // the saved Level
    int currentLevel = 1;       // the level raced
    int track = 1;              // GameManager::CurrentTrack
    int trackIndex = 0;         // the car menu's track whose rewards are raced
    bool beatenRecord = false;  // no best lap stored: the race's first lap is a new best
  };

  // A fresh game in the state `g` says, on the same data directory as the case before.
  void NewGame(const Game& g) {
    Restart();
    ResetShell();
    PlayerPrefs::DeleteAll();
    PlayerPrefs::SetInt(Kbr_ConsentScript::kAcceptedKey, 1);
    SaveData::Instance = std::make_unique<SaveData>();
    SaveData::Instance->Level = g.level;
    Kbr_SaveLoad::SaveProgress();
    GameManager& gm = GameManager::Instance();
    gm.Initialized = true;
    gm.Mode = g.mode;
    gm.CurrentLevel = g.currentLevel;
    gm.CurrentTrack = g.track;
    if (g.mode == Mode::FreeMode) PlayerPrefs::SetString("RaceType", "Circuit");
    // One second a lap: no lap of the race beats it.
    if (!g.beatenRecord) PlayerPrefs::SetString(racing::BestLapRecord::Key("KitRace"), "00:01:00");
  }

  // The game started again on what the last one saved.
  void Reload(const Game& g) {
    Restart();
    ResetShell();
    SaveData::Instance = std::make_unique<SaveData>();
    Kbr_SaveLoad::LoadProgress();
    GameManager& gm = GameManager::Instance();
    gm.Initialized = true;
    gm.Mode = g.mode;
    gm.CurrentLevel = g.currentLevel;
    gm.CurrentTrack = g.track;
  }

  // A one-lap race of `type` with two opponents, the game's race end on it.
  // `rewards`, when given, replace the track's.
  void RunRace(const Game& g, RaceType type = RaceType::Circuit, float targetLap = 0,
               std::vector<RaceReward> rewards = {}) {
    Build(
        type, 2, 1,
        [g, targetLap, rewards](RaceManager& r) {
          r.targetLapTime = targetLap;
          ads::AdService& ads = Engine::Current().GetService<ads::AdService>();
          ads.networkA().tuning.fillRate = 1;
          ads.networkB().tuning.fillRate = 1;
          content::AddServicesObject();
          RaceEnd& end =
              content::AddRaceEnd(r, *FindObjectOfType<racing::RaceDisplay>(), g.trackIndex);
          if (!rewards.empty()) end.raceRewards = rewards;
        },
        true);
  }
  // The player's car at `speed` m/s, the opponents at 20 and 22: the race to its end.
  void RaceTo(float speed) {
    cars_[0].speed = speed;
    cars_[1].speed = 20;
    cars_[2].speed = 22;
    ToGo();
    RunUntil([this] { return Race()->result().kind != racing::PlayerResult::Kind::None; });
  }

  racing::RaceDisplay& Display() { return *FindObjectOfType<racing::RaceDisplay>(); }
  int SavedLevel() {
    auto text = Storage::ReadFile(Kbr_SaveLoad::GetSavePath());
    return text ? Json::parse(*text).value("Level", -1) : -1;
  }
  std::vector<std::string> Events() {
    std::vector<std::string> names;
    for (const auto& e : engine().GetService<AnalyticsService>().events()) names.push_back(e.name);
    return names;
  }
  // Events other than the menus' and the race's start.
  std::vector<std::string> EndEvents() {
    std::vector<std::string> names = Events();
    std::erase_if(names, [](const std::string& n) { return n.ends_with("_started"); });
    return names;
  }
  size_t Interstitials() {
    size_t n = 0;
    for (const auto& a : engine().GetService<ads::AdService>().shown())
      n += a.format == ads::AdFormat::Interstitial;
    return n;
  }
};

TEST_F(RaceEndTest, TheFinishPaysTheWinnerAndReportsTheResult) {
  struct Case {
    const char* what;
    Game game;
    float speed;  // m/s; 30 wins, 10 is third
    int rank;
    int coins;  // the balance after the race, from 0
    int level;  // the saved Level after
    std::vector<std::string> events;
    const char* shown[3];  // RACE REWARD, BONUS, TOTAL ("0" when nothing was paid)
  };
  const Case cases[] = {
      {"career win on the highest level",
       {Mode::CareerMode, 3, 3, 1, 0, false},
       30,
       1,
       500,
       4,
       {"level_3_complete"},
       {"500", "0", "500"}},
      {"the same race replayed",
       {Mode::CareerMode, 4, 3, 1, 0, false},
       30,
       1,
       500,
       4,
       {"level_3_complete"},
       {"500", "0", "500"}},
      {"a new best lap",
       {Mode::CareerMode, 1, 1, 1, 0, true},
       30,
       1,
       1500,
       2,
       {"level_1_complete"},
       {"500", "1000", "1500"}},
      {"career second place",
       {Mode::CareerMode, 1, 1, 1, 0, false},
       21,
       2,
       0,
       1,
       {},
       {"0", "0", "0"}},
      {"free-mode third place",
       {Mode::FreeMode, 2, 2, 2, 1, false},
       10,
       3,
       0,
       2,
       {"free_mode_rt_Circuit_track_2_rank_3"},
       {"0", "0", "0"}},
      {"free-mode win on the highest level",
       {Mode::FreeMode, 2, 2, 2, 1, false},
       30,
       1,
       600,
       3,
       {"free_mode_rt_Circuit_track_2_rank_1"},
       {"600", "0", "600"}},
      {"tournament first place",
       {Mode::TournamentMode, 1, 1, 3, 0, true},
       30,
       1,
       0,
       1,
       {},
       {"0", "0", "0"}},
  };
  for (const Case& c : cases) {
    NewGame(c.game);
    RunRace(c.game);
    RaceTo(c.speed);
    ASSERT_EQ(Race()->result().rank, c.rank) << c.what;
    // Paid and saved at the finish, before any panel is opened.
    EXPECT_EQ(CurrencyStore::Get(), c.coins) << c.what;
    EXPECT_EQ(SavedLevel(), c.level) << c.what;
    EXPECT_EQ(EndEvents(), c.events) << c.what;
    EXPECT_EQ(Display().rewardCurrency->text, c.shown[0]) << c.what;
    EXPECT_EQ(Display().TimeReward->text, c.shown[1]) << c.what;
    EXPECT_EQ(Display().TotalReward->text, c.shown[2]) << c.what;
    if (c.rank != 1) {
      EXPECT_TRUE(Display().rewardVehicle->text.starts_with("Finish first to win ")) << c.what;
    }
    // A tournament's own panels take the race-complete panel's place.
    Seconds(3);
    EXPECT_EQ(Display().raceCompletePanel->activeSelf(), c.game.mode != Mode::TournamentMode)
        << c.what;
    // Nothing more is paid on the way to the reward panel.
    Display().ShowRewardPanel();
    Steps(5);
    EXPECT_EQ(CurrencyStore::Get(), c.coins) << c.what;
  }
}

// The car of a first-place reward is stored, opened in the progress record and announced the
// first time; won again it is neither stored again nor announced, and the coins and the
// new-best bonus are paid once a race, however many things are announced.
TEST_F(RaceEndTest, AnUnlockWonTwiceIsAnnouncedOnce) {
  Game g{Mode::CareerMode, 3, 3, 3, 2, true};  // the third track's win brings the Viper
  NewGame(g);
  RunRace(g);
  RaceTo(30);
  ASSERT_EQ(Race()->result().rank, 1);
  EXPECT_EQ(CurrencyStore::Get(), 700 + 1000);
  EXPECT_EQ(PlayerPrefs::GetInt("Viper", 0), 1);
  EXPECT_EQ(Display().rewardVehicle->text, "You Unlocked : Viper");
  auto saved = Json::parse(*Storage::ReadFile(Kbr_SaveLoad::GetSavePath()));
  EXPECT_FALSE(saved["Player_Locked"][1].get<bool>()) << "the car menu reads this";
  EXPECT_EQ(saved["Level"], 4);
  EXPECT_EQ(log_.Count(LogLevel::Error), 0);

  // Again, on the same save: the setting deleted would show whether it is written again.
  PlayerPrefs::SetInt("Viper", 7);
  const int before = CurrencyStore::Get();
  Reload(g);
  RunRace(g);
  RaceTo(30);
  ASSERT_EQ(Race()->result().rank, 1);
  EXPECT_EQ(CurrencyStore::Get(), before + 700) << "no new best this time";
  EXPECT_EQ(PlayerPrefs::GetInt("Viper", 0), 7) << "not stored again";
  EXPECT_EQ(Display().rewardVehicle->text, "") << "not announced again";
}

// A track won opens in the progress record as the car menu reads it, and is announced.
TEST_F(RaceEndTest, AnUnlockedTrackOpensInTheProgressRecord) {
  Game g;
  NewGame(g);
  RunRace(g, RaceType::Circuit, 0, {{300, "", "Canyon Pass"}});
  RaceTo(30);
  ASSERT_EQ(Race()->result().rank, 1);
  EXPECT_EQ(CurrencyStore::Get(), 300);
  EXPECT_EQ(PlayerPrefs::GetInt("Canyon Pass", 0), 1);
  EXPECT_EQ(Display().rewardTrack->text, "You Unlocked : Canyon Pass");
  auto saved = Json::parse(*Storage::ReadFile(Kbr_SaveLoad::GetSavePath()));
  EXPECT_TRUE(saved["unlockedLevel"][5].get<bool>());
  EXPECT_FALSE(saved["unlockedLevel"][4].get<bool>());
}

// A progress reset forgets the car but not the stored setting: winning it again opens it
// again, and says so.
TEST_F(RaceEndTest, AnUnlockLostToAProgressResetIsWonAgain) {
  Game g{Mode::CareerMode, 3, 3, 3, 2, false};
  NewGame(g);
  PlayerPrefs::SetInt("Viper", 1);
  RunRace(g);
  RaceTo(30);
  ASSERT_EQ(Race()->result().rank, 1);
  EXPECT_FALSE(SaveData::Instance->Player_Locked[1]);
  EXPECT_EQ(Display().rewardVehicle->text, "You Unlocked : Viper");
}

// A reward text that announces an unlock carries no coins; one that is not a number is
// refused. Neither pays.
TEST_F(RaceEndTest, OnlyACoinTextPays) {
  Game g;
  g.beatenRecord = true;
  NewGame(g);
  RunRace(g);
  RaceTo(30);
  const int paid = CurrencyStore::Get();
  ASSERT_EQ(paid, 1500);
  Display().SetRewardText("", "Viper", "");
  Display().SetRewardText("", "", "Dune Run");
  EXPECT_EQ(CurrencyStore::Get(), paid);
  EXPECT_EQ(Display().rewardTrack->text, "You Unlocked : Dune Run");
  EXPECT_EQ(log_.Count(LogLevel::Error), 0);
  Display().SetRewardText("lots", "", "");
  EXPECT_EQ(CurrencyStore::Get(), paid);
  EXPECT_EQ(log_.Count(LogLevel::Error), 1);
}

// Knocked out of the race: the fail panel's texts, the log line and the level's fail event,
// in every mode, and nothing paid.
TEST_F(RaceEndTest, AFailedRaceIsReportedInEveryMode) {
  for (Mode mode : {Mode::CareerMode, Mode::FreeMode, Mode::TournamentMode}) {
    Game g{mode, 2, 2, 1, 1, false};
    NewGame(g);
    PlayerPrefs::SetString("RaceType", "TimeTrial");  // free mode's choice is stored
    log_.Clear();
    RunRace(g, RaceType::TimeTrial, 5);  // a lap in 5 s cannot be done
    RaceTo(30);
    ASSERT_EQ(Race()->result().kind, racing::PlayerResult::Kind::Failed) << int(mode);
    EXPECT_FALSE(Display().failTitle->text.empty());
    EXPECT_TRUE(log_.Contains("Racer is knocked out"));
    EXPECT_EQ(EndEvents(), std::vector<std::string>{"level_2_fail"});
    EXPECT_EQ(CurrencyStore::Get(), 0);
    EXPECT_EQ(SavedLevel(), 2);
  }
}

// The reward panel asks for an interstitial and lights the place reached; a race without a
// place (rank 0) lights none.
TEST_F(RaceEndTest, TheRewardPanelHighlightsOnlyAPlaceReached) {
  auto lit = [this] {
    int n = -1;
    for (size_t k = 0; k < Display().GlowObjs.size(); ++k)
      if (Display().GlowObjs[k]->transform().GetChild(0)->gameObject().activeSelf())
        n = static_cast<int>(k) + 1;
    return n;
  };
  Game g;
  NewGame(g);
  RunRace(g);
  cars_[0].speed = 10;
  ToGo();
  Seconds(1);
  ASSERT_EQ(Race()->result().rank, 0);
  const size_t before = Interstitials();
  Display().ShowRewardPanel();
  Steps(2);
  EXPECT_EQ(lit(), -1) << "no place reached";
  EXPECT_EQ(Interstitials(), before + 1);

  NewGame(g);
  RunRace(g);
  RaceTo(10);
  ASSERT_EQ(Race()->result().rank, 3);
  Display().ShowRewardPanel();
  Seconds(1);
  EXPECT_EQ(lit(), 3);
  EXPECT_GT(Display().GlowObjs[2]->transform().localScale().x, 1.1f) << "it grows";
}

// Every pause asks for an interstitial, resuming does not; resuming keeps the player's sound
// switch, whatever the race's volume was.
TEST_F(RaceEndTest, EachPauseAsksForAnInterstitial) {
  for (bool useAudio : {true, false}) {
    Game g;
    NewGame(g);
    SaveData::Instance->UseAudio = useAudio;
    AudioListener::SetPause(!useAudio);
    RunRace(g);
    ToGo();
    ads::AdService& ads = engine().GetService<ads::AdService>();
    const size_t start = Interstitials();
    for (int k = 1; k <= 3; ++k) {
      Seconds(4);  // the next interstitial loads
      Race()->PauseRace();
      EXPECT_EQ(Interstitials(), start + k) << "pause " << k;
      Steps(10);
      ads.CloseFullscreen();
      Steps(2);
      Race()->PauseRace();
      EXPECT_EQ(Race()->state(), RaceState::Racing);
      Steps(2);
      EXPECT_EQ(Interstitials(), start + k) << "resume " << k;
      EXPECT_EQ(AudioListener::pause(), !useAudio);
      EXPECT_EQ(Time::timeScale(), 1);
    }
  }
}

}  // namespace
