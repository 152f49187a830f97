/*
 * Checks which analytics events are recorded and in what form. An event sent through
 * AnalyticsBridge or AnalyticsEvents::Send sets a user property and adds one JSON line to
 * analytics.jsonl, provided the player has consented and collection is on. Events sent earlier are
 * dropped, not kept for later, so a test must arrange consent first. The results are read back
 * from the file, the service, the log and the run summary. The last test compares event texts
 * alone and needs no engine.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "app/scenes/catalogue.h"
#include "platform/analytics.h"
#include "platform/run_summary.h"
#include "platform/settings.h"
#include "platform/ui_widgets.h"
#include "shell/analytics_bridge.h"
#include "shell/analytics_events.h"
#include "shell/kbr_consent_script.h"
#include "shell/log_events.h"
#include "shell_fixture.h"

using engine::Json;

namespace {

class AnalyticsTest : public shell_testing::ShellTest {
 protected:
  engine::AnalyticsService& analytics() { return engine().GetService<engine::AnalyticsService>(); }
  // Reads the whole file anew on each call, so later lines are seen. A missing file counts as
  // empty and gives no lines; tests that care about the difference ask Storage::Exists.
  std::vector<Json> Lines() {
    std::vector<Json> out;
    std::istringstream in(engine::Storage::ReadFile(dataDir() / "analytics.jsonl").value_or(""));
    for (std::string line; std::getline(in, line);) out.push_back(Json::parse(line));
    return out;
  }
  std::vector<std::string> LineEvents() {
    std::vector<std::string> out;
    for (const Json& line : Lines()) out.push_back(line["event"]);
    return out;
  }
  // Adds 1 for each line that equals the message exactly, since the comparison yields 0 or 1.
  int OffNotices() const {
    int n = 0;
    for (const engine::LogLine& line : log_.lines()) n += line.text == AnalyticsBridge::kOffMessage;
    return n;
  }
  // The game from its first screen, answering the consent dialog with `answer`, on to the
  // main menu.
  void StartAndAnswerConsent(const std::string& answer) {
    // A failed ASSERT here leaves only this helper, and the calling test goes on. The button is
    // looked up by its object name, "Yes" or "No", after one frame has let the dialog appear.
    content::RegisterScenes(engine().catalogue());
    ASSERT_TRUE(engine().StartScene("Consent"));
    Frames(1);
    engine::GameObject* button = engine::GameObject::Find(answer);
    ASSERT_NE(button, nullptr) << "the consent dialog is not shown";
    ASSERT_TRUE(button->GetComponent<engine::Button>()->Press());
    Seconds(3.5);
    ASSERT_EQ(engine().activeSceneName(), "MainMenu");
  }
};

// "Not now" keeps analytics off for the whole run: the menus' events and any sent directly
// are dropped, with one line in the log. Accepting on the next start turns analytics on.
TEST_F(AnalyticsTest, DecliningConsentRecordsNoAnalyticsUntilThePlayerAccepts) {
  StartAndAnswerConsent("No");
  AnalyticsEvents::Send(AnalyticsEvents::EndlessModeStarted());
  AnalyticsEvents::Send(AnalyticsEvents::EndlessModeFailed(12));
  Frames(10);
  EXPECT_FALSE(engine::Storage::Exists(dataDir() / "analytics.jsonl"));
  EXPECT_TRUE(analytics().events().empty());
  EXPECT_TRUE(analytics().userProperties().empty());
  // One notice stands for three dropped events: the main menu's own and the two sent above.
  EXPECT_EQ(OffNotices(), 1);
  EXPECT_EQ(engine().GetService<engine::RunSummary>().Build(0)["analytics"]["count"], 0);

  RestartGame();
  StartAndAnswerConsent("Yes");
  AnalyticsEvents::Send(AnalyticsEvents::EndlessModeStarted());
  // The main menu sends its start event by itself, so that comes before the one sent here.
  EXPECT_EQ(LineEvents(), (std::vector<std::string>{"main_menu_started", "endless_mode_started"}));
  EXPECT_EQ(analytics().userProperties().at("endless_mode_started"), "started");
  // The log carries over the restart, so the one notice counted is still that of the first run.
  EXPECT_EQ(OffNotices(), 1) << "nothing was dropped after accepting";
}

TEST_F(AnalyticsTest, AcceptingDuringARunTurnsAnalyticsOnAtOnce) {
  content::RegisterScenes(engine().catalogue());
  ASSERT_TRUE(engine().StartScene("Consent"));
  Frames(1);
  AnalyticsBridge::Event("before", "before", "x");
  AnalyticsBridge::Event("before_again", "before_again", "x");
  EXPECT_EQ(OffNotices(), 1);
  // Called directly and with no frame before the next event, which shows that consent takes effect
  // at once.
  engine::FindObjectOfType<Kbr_ConsentScript>()->Yes();
  AnalyticsBridge::Event("after", "after", "x");
  // The two events from before consent are not written afterwards.
  EXPECT_EQ(LineEvents(), (std::vector<std::string>{"after"}));
  EXPECT_EQ(OffNotices(), 1);
}

TEST_F(AnalyticsTest, AnEventSetsTheUserPropertyAndAppendsOneLine) {
  AgreeToAnalytics();
  // An empty scene under this name supplies the "scene" value without sending events of its own,
  // so the file holds just the two lines sent below.
  engine().catalogue().Add("MainMenu", [] {});
  engine().StartScene("MainMenu");
  Frames(30);
  AnalyticsBridge::Event("main_menu_started", "main_menu_started", "started");
  // The time is cut to whole seconds, not rounded: 41.9 becomes "StayTime 41 Seconds".
  AnalyticsEvents::Send(AnalyticsEvents::EndlessModeFailed(41.9f));

  EXPECT_EQ(analytics().userProperties().at("main_menu_started"), "started");
  std::vector<Json> lines = Lines();
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0]["event"], "main_menu_started");
  EXPECT_EQ(lines[0]["parameter"], "main_menu_started");
  EXPECT_EQ(lines[0]["value"], "started");
  EXPECT_EQ(lines[0]["scene"], "MainMenu");
  // The 30 frames run above make 0.5 seconds, that is 1/60 second for each frame.
  EXPECT_NEAR(lines[0]["time"].get<double>(), 0.5, 1e-6);
  EXPECT_EQ(lines[1]["event"], "endless_mode_failed");
  EXPECT_EQ(lines[1]["value"], "StayTime 41 Seconds");

  Json summary = engine().GetService<engine::RunSummary>().Build(0)["analytics"];
  EXPECT_EQ(summary["count"], 2);
  EXPECT_EQ(summary["events"], Json::parse(R"(["main_menu_started", "endless_mode_failed"])"));

  // A new start appends to the same file.
  RestartGame();
  AnalyticsBridge::Event("main_menu_closed", "main_menu_closed", "closed");
  // Two lines from before the restart and one after make 3. Consent is not given again, so it too
  // has survived the restart.
  EXPECT_EQ(Lines().size(), 3u);
}

TEST_F(AnalyticsTest, StartUpReportsMissingDependenciesAndEnablesCollection) {
  AgreeToAnalytics();
  analytics().dependencyStatus = engine::DependencyStatus::UnavailableMissing;
  // Consent is already given, so it is the switched-off collection alone that drops the next
  // event.
  analytics().SetAnalyticsCollectionEnabled(false);
  AnalyticsBridge::Event("dropped", "dropped", "x");
  // Adding the component starts the dependency check, whose result arrives in the next frame.
  engine::GameObject::Create("Bridge").AddComponent<AnalyticsBridge>();
  EXPECT_FALSE(analytics().collectionEnabled()) << "the check completes later";
  Frames(1);
  EXPECT_TRUE(log_.Contains("Could not resolve all analytics dependencies: UnavailableMissing",
                            engine::LogLevel::Error));
  // A failed check is logged as an error but does not keep collection off.
  EXPECT_TRUE(analytics().collectionEnabled());
  EXPECT_TRUE(analytics().events().empty()) << "events sent while collection was off are dropped";
}

TEST_F(AnalyticsTest, LogEventsRecordsNothing) {
  LogEvents::Instance().Event("career", "level", "1");
  EXPECT_EQ(&LogEvents::Instance(), &LogEvents::Instance());
  EXPECT_TRUE(analytics().events().empty());
  EXPECT_FALSE(engine::Storage::Exists(dataDir() / "analytics.jsonl"));
}

TEST(AnalyticsEventTexts, AreTheGamesExactNamesAndValues) {
  struct Row {
    AnalyticsEventText event;
    const char* name;
    const char* value;
  };
  using namespace AnalyticsEvents;
  // Numbers enter the names just as passed, so tournament 0 gives "tournament_0_started". In the
  // ranked free race the track comes before the rank: 4 and 1 give "track_4_rank_1". The two stay
  // times, 7.99 and 0.2, show the fraction being cut off, giving 7 and 0.
  const Row rows[] = {
      {MainMenuStarted(), "main_menu_started", "started"},
      {MainMenuClosed(), "main_menu_closed", "closed"},
      {LevelSelectionStarted(), "level_selection_started", "started"},
      {LevelSelectionClosed(), "level_selection_closed", "closed"},
      {EndlessModeStarted(), "endless_mode_started", "started"},
      {EndlessModeFailed(7.99f), "endless_mode_failed", "StayTime 7 Seconds"},
      {EndlessModeFailed(0.2f), "endless_mode_failed", "StayTime 0 Seconds"},
      {CareerLevelStarted(3), "career_mode_level_3_started", "started"},
      {FreeModeStarted("Drift", 2), "free_mode_rt_Drift_track_2_started", "started"},
      {TournamentStarted(0), "tournament_0_started", "started"},
      {FreeModeRanked("Circuit", 4, 1), "free_mode_rt_Circuit_track_4_rank_1", "complete"},
      {LevelComplete(12), "level_12_complete", "complete"},
      {LevelFail(5), "level_5_fail", "fail"},
      {TournamentCompleted(2), "tournament_2_completed", "completed"},
  };
  for (const Row& r : rows) {
    EXPECT_EQ(r.event.name, r.name);
    EXPECT_EQ(r.event.value, r.value) << r.name;
  }
}

}  // namespace
