// The race display as the race scene lays it out, on the round test track: the head-up
// display's readings through the race, the panels each state shows, the results table, the
// reward panel, the buttons the race forbids, the game taking the screen over at the start,
// and the start's and the finish's sounds.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/audio.h"
#include "platform/ui_widgets.h"
#include "race/race_kit_fixture.h"

namespace {

using namespace race_kit_test;

// Looks the display up from outside, by object name. The tests build with `fullDisplay` true,
// because the fixture otherwise adds a bare RaceDisplay component without the laid-out canvas
// these names belong to.
class RaceDisplayTest : public RaceKitTest {
 protected:
  racing::RaceDisplay& Display() { return *FindObjectOfType<racing::RaceDisplay>(); }
  // The first object visited with the name wins. Names such as RestartRace recur from panel to
  // panel, so use `In` when it matters which one is meant.
  static GameObject* Named(const std::string& name) {
    GameObject* found = nullptr;
    Engine::Current().ForEachObject([&](GameObject& go) {
      if (!found && go.name == name) found = &go;
    });
    return found;
  }
  static std::string TextOf(const std::string& name) {
    GameObject* go = Named(name);
    Text* t = go ? go->GetComponent<Text>() : nullptr;
    return t ? t->text : "<none>";
  }
  // Hidden parents count too. A missing object is simply not shown, so a false result does not
  // prove that the object exists.
  static bool Shown(const std::string& name) {
    GameObject* go = Named(name);
    return go && go->activeInHierarchy();
  }
  // Under `panel`, the object `name`, shown.
  static GameObject* In(const std::string& panel, const std::string& name) {
    GameObject* p = Named(panel);
    if (!p) return nullptr;
    GameObject* found = nullptr;
    // A std::function because the lambda calls itself. The walk is depth first and keeps the first
    // match; since `activeInHierarchy` covers the parents, nothing is found under a hidden panel.
    std::function<void(Transform&)> walk = [&](Transform& t) {
      for (Transform* c : t.children()) {
        if (!found && c->gameObject().name == name && c->gameObject().activeInHierarchy())
          found = &c->gameObject();
        walk(*c);
      }
    };
    walk(p->transform());
    return found;
  }
  std::vector<std::string> Clips() {
    std::vector<std::string> out;
    for (const AudioPlay& p : AudioListener::plays())
      if (p.source == "RaceDisplay") out.push_back(p.clip);
    return out;
  }
};

TEST_F(RaceDisplayTest, TheHeadUpDisplayFollowsTheRace) {
  Build(RaceType::Circuit, 2, 2, nullptr, true);
  // The player starts at -8 m and the quicker rival at -15 m. Closing 7 m at 5 m/s takes 1.4 s, so
  // the player leads at GO but is second when the lap ends after about 32 s.
  cars_[0].speed = 20;
  cars_[1].speed = 25;
  cars_[2].speed = 15;
  for (Carried& c : cars_) c.lateral = 0;
  std::vector<std::string> words;
  for (;;) {
    // Step first, then test the state: the frame that leaves the grid already shows "GO!", which
    // must stay out of `words` and is checked after the loop.
    Step();
    if (Race()->state() != RaceState::StartingGrid) break;
    // Each figure stays up for many frames; only a change of text is recorded.
    if (words.empty() || words.back() != TextOf("MessageText"))
      words.push_back(TextOf("MessageText"));
    EXPECT_FALSE(Shown("PauseRace")) << "no pausing on the grid";
  }
  EXPECT_EQ(words, (std::vector<std::string>{"3", "2", "1"}));
  EXPECT_EQ(TextOf("MessageText"), "GO!");
  EXPECT_TRUE(Shown("PauseRace"));
  EXPECT_FALSE(Shown("ReadingPanel")) << "a circuit has no reading of its own";
  EXPECT_EQ(TextOf("PositionText"), "1/3");
  EXPECT_EQ(TextOf("LapText"), "1/2");
  EXPECT_EQ(TextOf("BestLapText"), "-:--.--");
  // The quicker rival passes; the player's first lap is done.
  RunUntil([&] { return Stats(0).lapsDone == 1; });
  // RunUntil stops as soon as the count changes, so one more frame lets the display catch up with
  // it.
  Step();
  EXPECT_EQ(TextOf("PositionText"), "2/3");
  EXPECT_EQ(TextOf("LapText"), "2/2");
  EXPECT_EQ(TextOf("BestLapText"), racing::FormatRaceTime(Stats(0).bestLap));
  EXPECT_EQ(TextOf("MessageText"), "");
  EXPECT_EQ(TextOf("RaceTimeText"), racing::FormatRaceTime(Race()->raceTime()));
  // The start beeped three times and went.
  EXPECT_EQ(Clips(), (std::vector<std::string>{"countdown", "countdown", "countdown", "go"}));
}

TEST_F(RaceDisplayTest, EachRaceTypeShowsItsReading) {
  struct Case {
    RaceType type;
    const char* caption;
  };
  const Case cases[] = {{RaceType::TimeTrial, "TARGET"},
                        {RaceType::Checkpoints, "TIME LEFT"},
                        {RaceType::Elimination, "ELIMINATION"},
                        {RaceType::SpeedTrap, "SPEED TRAP"},
                        {RaceType::Drift, "DRIFT"},
                        {RaceType::LapKnockout, "KNOCKOUT"}};
  for (const Case& c : cases) {
    Restart();
    Build(
        c.type, 2, 2, [](RaceManager& r) { r.targetLapTime = 60; }, true);
    for (Carried& car : cars_) car.speed = 20;
    ToGo();
    // 8 s at 20 m/s is 160 m, which takes the player from -8 m to 152 m: beyond the trap at 100 m,
    // short of the one at 400 m.
    Seconds(8);  // past the first speed trap
    EXPECT_TRUE(Shown("ReadingPanel")) << c.caption;
    EXPECT_EQ(TextOf("ReadingCaption"), c.caption);
    {
      // The expected text comes from the rules themselves, with no step in between, so the two
      // cannot drift apart. The check for an empty value keeps two blanks from passing as a match.
      racing::HudReading r = Race()->rules().Reading(*Race());
      EXPECT_EQ(TextOf("ReadingText"), r.value) << c.caption;
      EXPECT_FALSE(r.value.empty()) << c.caption;
    }
  }
}

TEST_F(RaceDisplayTest, ThePanelsOfEachState) {
  // A time trial missed: the fail panel.
  Build(
      RaceType::TimeTrial, 1, 1, [](RaceManager& r) { r.targetLapTime = 10; }, true);
  // A lap at this speed takes about 32 s, so the 10 s target is sure to be missed.
  cars_[0].speed = 20;
  ToGo();
  Seconds(2);
  // PauseRace toggles: the same call further down resumes the race. The fixture holds the cars
  // still while paused, but the frame still runs and lets the panels change.
  Race()->PauseRace();
  Step();
  EXPECT_TRUE(Shown("PausePanel"));
  EXPECT_TRUE(In("PausePanel", "PauseRace")) << "resume";
  EXPECT_FALSE(Shown("FailPanel"));
  Race()->PauseRace();
  // RunUntil gives up quietly at 600 s of race time; the checks that follow are what would report
  // it.
  RunUntil([&] { return Race()->state() == RaceState::KnockedOut; });
  Step();
  EXPECT_FALSE(Shown("PausePanel"));
  EXPECT_TRUE(Shown("FailPanel"));
  EXPECT_FALSE(Shown("HUD"));
  EXPECT_EQ(TextOf("FailTitle"), "TIME UP");
  EXPECT_EQ(TextOf("FailReason"), "The target was 0:10.00");
  EXPECT_TRUE(In("FailPanel", "RestartRace") && In("FailPanel", "ExitRace"));
  EXPECT_FALSE(Shown("RaceCompletePanel"));

  // A circuit finished second of three, the next race forbidden.
  Restart();
  Build(
      RaceType::Circuit, 2, 1, [](RaceManager& r) { r.allowNext = false; }, true);
  // Over one lap the rival finishes after about 26 s, the player after 32 s and the last car after
  // 65 s. That leaves some 33 s in which the table has an unfinished row.
  cars_[0].speed = 20;
  cars_[1].speed = 25;
  cars_[2].speed = 10;
  for (Carried& c : cars_) c.lateral = 0;
  ToGo();
  RunUntil([&] { return Stats(0).finished; });
  const float finish = Race()->raceTime();
  Step();
  EXPECT_FALSE(Shown("RaceCompletePanel")) << "not at once";
  EXPECT_EQ(TextOf("MessageText"), "FINISHED");
  // The race clock runs on after the player's finish, so the panel's delay can be measured on it.
  // The extra step puts the time clearly past the delay.
  RunUntil([&] { return Race()->raceTime() > finish + Display().completePanelDelay + kStep; });
  Step();
  ASSERT_TRUE(Shown("RaceCompletePanel"));
  EXPECT_FALSE(Shown("HUD"));
  EXPECT_EQ(TextOf("CompleteTitle"), "2ND PLACE");
  // Rows count from 1 in finishing order, not by car number. A cell that is found must hold a
  // Text, as that is not checked.
  auto row = [](int k, const char* cell) {
    GameObject* r = Named("Result" + std::to_string(k));
    Transform* t = r ? r->transform().Find(cell) : nullptr;
    return t ? t->GetComponent<Text>()->text : std::string("<none>");
  };
  EXPECT_EQ(row(1, "Name"), Stats(1).name);
  EXPECT_EQ(row(1, "Time"), racing::FormatRaceTime(Stats(1).finishTime));
  EXPECT_EQ(row(2, "Name"), Stats(0).name);
  EXPECT_EQ(row(3, "Name"), Stats(2).name);
  EXPECT_EQ(row(3, "Time"), "--") << "still out there";
  EXPECT_TRUE(Shown("Result3"));
  EXPECT_FALSE(Shown("Result4")) << "three racers, three rows";
  EXPECT_FALSE(In("RaceCompletePanel", "NextRace")) << "forbidden";
  EXPECT_TRUE(In("RaceCompletePanel", "RestartRace"));
  // The last one comes in: the table follows.
  RunUntil([&] { return Stats(2).finished; });
  Step();
  EXPECT_EQ(row(3, "Time"), racing::FormatRaceTime(Stats(2).finishTime));

  // On to the reward: the place reached lights up.
  bool heard = false;
  Display().onShowRewardPanel = [&heard] { heard = true; };
  // `In` returns only a shown button, so the complete panel must still be up here.
  In("RaceCompletePanel", "ShowRewardPanel")->GetComponent<Button>()->Press();
  Step();
  EXPECT_TRUE(heard);
  EXPECT_FALSE(Shown("RaceCompletePanel"));
  EXPECT_TRUE(Shown("RaceRewardPanel"));
  // Every place has a child called Highlight, so the search starts from the place's own Glow
  // object.
  EXPECT_TRUE(In("Glow2", "Highlight"));
  EXPECT_FALSE(In("Glow1", "Highlight"));
  // An empty name leaves its line blank, without the "You Unlocked : " prefix.
  Display().SetRewardText("500", "Viper", "");
  EXPECT_EQ(TextOf("RewardCurrency"), "500");
  EXPECT_EQ(TextOf("RewardVehicle"), "You Unlocked : Viper");
  EXPECT_EQ(TextOf("RewardTrack"), "");
  // It finished, and the finish sounded.
  std::vector<std::string> clips = Clips();
  // All three cars have finished by now, yet the sound is expected once only.
  EXPECT_EQ(std::count(clips.begin(), clips.end(), "race_finish"), 1);
}

TEST_F(RaceDisplayTest, ATournamentShowsItsOwnPanelsAtTheEnd) {
  Build(
      RaceType::Circuit, 1, 1,
      [](RaceManager&) { FindObjectOfType<racing::RaceDisplay>()->showCompletePanel = false; },
      true);
  cars_[0].speed = 30;
  cars_[1].speed = 10;
  ToGo();
  RunUntil([&] { return Stats(0).finished; });
  // The panel comes up with a delay, so checking right at the finish would prove nothing.
  Seconds(5);
  // Complete is the state of the player's race: the opponent, at 10 m/s, is still well short of
  // its lap.
  EXPECT_EQ(Race()->state(), RaceState::Complete);
  EXPECT_FALSE(Shown("RaceCompletePanel"));
}

// Each panel's row of buttons sits in the middle of its frame, whichever buttons it has.
TEST_F(RaceDisplayTest, EachPanelsButtonsAreCentredInItsFrame) {
  Build(RaceType::Circuit, 1, 1, nullptr, true);
  racing::RaceDisplay& d = Display();
  const std::pair<const char*, GameObject*> panels[] = {{"pause", d.pausePanel.get()},
                                                        {"fail", d.failPanel.get()},
                                                        {"complete", d.raceCompletePanel.get()},
                                                        {"reward", d.raceRewardPanel.get()}};
  for (const auto& [panel, shade] : panels) {
    ASSERT_TRUE(shade) << panel;
    Transform* frame = shade->transform().Find("Frame");
    ASSERT_TRUE(frame) << panel;
    // The limits start inverted, so a frame without buttons fails the ASSERT_LT below instead of
    // passing as centred.
    float left = 1e9f, right = -1e9f;
    for (Transform* c : frame->children()) {
      if (!c->GetComponent<Button>()) continue;
      const auto* r = c->GetComponent<RectTransform>();
      // Half the width either side of the position takes the pivot to be the button's middle.
      // Buttons 100 wide at -60 and 60 give -110 and 110, which add up to 0.
      left = std::min(left, r->anchoredPosition.x - r->sizeDelta.x / 2);
      right = std::max(right, r->anchoredPosition.x + r->sizeDelta.x / 2);
    }
    ASSERT_LT(left, right) << panel << " has no buttons";
    // The sum is twice the row's offset from the centre, so a tolerance of 1 allows half a unit.
    EXPECT_NEAR(left + right, 0, 1) << panel;
  }
}

TEST_F(RaceDisplayTest, TheGameCanTakeTheScreenOverAtTheStart) {
  int asked = 0;
  Build(
      RaceType::Circuit, 1, 1,
      [&asked](RaceManager&) {
        // Set while the scene is being built, so that it is in place before the race's first
        // frame. Returning true takes the screen over.
        FindObjectOfType<racing::RaceDisplay>()->onStart = [&asked](racing::RaceDisplay&) {
          ++asked;
          return true;
        };
      },
      true);
  // A fixed time, not ToGo: the race never leaves the grid here, and ToGo would loop for ever.
  Seconds(10);
  EXPECT_EQ(asked, 1);
  EXPECT_FALSE(Shown("RaceCanvas"));
  EXPECT_EQ(Race()->state(), RaceState::StartingGrid) << "the race waits on its grid";
  // The countdown has not merely stopped short of zero; it has not begun.
  EXPECT_FLOAT_EQ(Race()->countdown(), Race()->startDelay);
  // And when the game does not, the race goes on as ever.
  Restart();
  Build(
      RaceType::Circuit, 1, 1,
      [](RaceManager&) {
        FindObjectOfType<racing::RaceDisplay>()->onStart = [](racing::RaceDisplay&) {
          return false;
        };
      },
      true);
  Seconds(4);
  EXPECT_TRUE(Shown("RaceCanvas"));
  EXPECT_EQ(Race()->state(), RaceState::Racing);
}

}  // namespace
