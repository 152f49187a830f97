// Whole headless runs of the game binary driven by input scripts, as a player would play.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/json.h"
#include "platform/storage.h"
#include "support/world.h"

namespace {

using engine::Json;

// Each test owns a temporary directory that holds the script, the captured output, the summary
// and, under D, the game's data. The game runs as a separate process, so a test can judge it only
// by its exit status and by the files it leaves there.
class MenuScenarioTest : public ::testing::Test {
 protected:
  // Runs the game on the script; returns the exit status.
  int Run(const std::string& script, double seconds) {
    std::filesystem::path scriptFile = dir_.path() / "script.txt";
    // The stream is a temporary that closes at the end of this statement, so the script is
    // completely written before the game is started.
    std::ofstream(scriptFile) << script;
    std::string cmd = std::string(RACER_BINARY) + " --headless --seconds " +
                      std::to_string(seconds) + " --data-dir " + (dir_.path() / "D").string() +
                      " --input " + scriptFile.string() + " --summary " +
                      (dir_.path() / "summary.json").string() + " > " +
                      (dir_.path() / "out.txt").string() + " 2>&1";
    int rc = std::system(cmd.c_str());
    // A run that did not end by a normal exit gives -1, which cannot be mistaken for the 0 the
    // tests expect.
    return WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
  }
  std::string Output() const { return Read(dir_.path() / "out.txt"); }
  Json Summary() const { return Json::parse(Read(dir_.path() / "summary.json")); }
  Json DataFile(const std::string& name) const {
    return Json::parse(Read(dir_.path() / "D" / name));
  }
  // Reads one JSON object per line and keeps the order of the file. A missing file gives an empty
  // list, not an error.
  std::vector<std::string> AnalyticsEvents() const {
    std::vector<std::string> out;
    std::istringstream lines(Read(dir_.path() / "D" / "analytics.jsonl"));
    for (std::string line; std::getline(lines, line);)
      if (!line.empty()) out.push_back(Json::parse(line)["event"]);
    return out;
  }
  // An unreadable file comes back as an empty string. Tests therefore assert the exit status of
  // Run before they parse anything.
  static std::string Read(const std::filesystem::path& p) {
    return engine::Storage::ReadFile(p.string()).value_or("");
  }
  testing_support::TempDir dir_;
};

// The common opening of most scripts, from consent to the car menu. Its last line ends with a line
// break too, so a test can append its own steps directly.
constexpr const char* kToTheCarMenu =
    "0 scene Consent\n"
    "0.2 click Yes\n"
    "+0 scene MainMenu\n"
    "+0.5 click PlayBtn\n"
    "+0 scene CarMenu\n";

TEST_F(MenuScenarioTest, ConsentSplashMenusAndIntoAnEndlessRun) {
  std::string script = std::string(kToTheCarMenu) +
                       "+0.5 click VehicleSelect\n"
                       "+0.3 click ChooseVehicle\n"
                       "+0.3 click OnClickModeBtn(Endless)\n"
                       "+0 scene Endless\n";
  ASSERT_EQ(Run(script, 12), 0) << Output();
  Json summary = Summary();
  EXPECT_EQ(summary["scene"], "Endless") << Output();
  EXPECT_EQ(summary["errors"], 0) << Output();
  std::vector<std::string> events = AnalyticsEvents();
  std::vector<std::string> expected = {"main_menu_started", "main_menu_closed",
                                       "level_selection_started"};
  // Must be an ASSERT: the range built below reaches three elements past begin() and would overrun
  // a shorter list.
  ASSERT_GE(events.size(), expected.size());
  EXPECT_EQ(std::vector<std::string>(events.begin(), events.begin() + 3), expected);
}

TEST_F(MenuScenarioTest, CoinsFromTheStoreBuyTheSecondCar) {
  // The store's coin buttons give 500, 1000 and 5000; the second car costs 2500.
  std::string script =
      "0 scene Consent\n"
      "0.2 click Yes\n"
      "+0 scene MainMenu\n"
      "+0.5 click CloseOffer\n"
      "+0.2 click OpenStore\n"
      "+0.2 click OnClickAddCoins(1000)\n"
      "+0.2 click OnClickAddCoins(1000)\n"
      "+0.2 click OnClickAddCoins(500)\n"
      "+0.2 click CloseStore\n"
      "+0.2 click PlayBtn\n"
      "+0 scene CarMenu\n"
      "+0.7 click CloseCarOffer\n"
      "+0.2 click VehicleSelect\n"
      "+0.2 click NextArrow\n"
      "+0.2 click Buy\n"
      "+0.2 click AcceptPrompt\n"
      "+0.2 click ChooseVehicle\n";
  ASSERT_EQ(Run(script, 10), 0) << Output();
  Json summary = Summary();
  // 1000 + 1000 + 500 is exactly the price of 2500, so a balance of zero shows that the car was
  // paid for once and nothing else was charged.
  EXPECT_EQ(summary["coins"], 0) << Output();
  EXPECT_EQ(summary["errors"], 0) << Output();
  Json save = DataFile("SavedGame.json");
  // The purchase is recorded twice, as an open lock in the saved game and as ViperUnlocked in the
  // settings, and both must agree. Cars count from 0, so the second one is index 1 here and in
  // SelectedVehicle.
  EXPECT_FALSE(save["Player_Locked"][1]);
  Json settings = DataFile("settings.json");
  EXPECT_EQ(settings["ViperUnlocked"], 1) << settings.dump();
  EXPECT_EQ(settings["SelectedVehicle"], 1) << settings.dump();
}

TEST_F(MenuScenarioTest, EscapeOnTheCarMenusFirstScreenGoesBackToTheMainMenu) {
  // The offer is closed first so that Escape is tried on the first screen itself, and the key is
  // held for a tenth of a second before its release.
  std::string script = std::string(kToTheCarMenu) +
                       "+0.7 click CloseCarOffer\n"
                       "+0.2 down Escape\n"
                       "+0.1 up Escape\n"
                       "+0 scene MainMenu\n";
  ASSERT_EQ(Run(script, 6), 0) << Output();
  EXPECT_EQ(Summary()["scene"], "MainMenu") << Output();
}

// A fresh install owns only the first car: looking at the second in the garage and going
// back must leave the first one to race.
TEST_F(MenuScenarioTest, LookingAtALockedCarLeavesTheOwnedOneToRace) {
  std::string script = std::string(kToTheCarMenu) +
                       "+0.7 click CloseCarOffer\n"
                       "+0.2 click VehicleSelect\n"
                       "+0.2 click NextArrow\n"
                       "+0.2 click Back\n"
                       "+0.2 click OnClickModeBtn(Career)\n"
                       "+0.2 click Play\n";
  ASSERT_EQ(Run(script, 6), 0) << Output();
  Json settings = DataFile("settings.json");
  EXPECT_EQ(settings["PlayerVehicle"], "Car_Falcon") << settings.dump();
  // The key has to be absent, not 0. The script leaves the garage through Back and never presses
  // ChooseVehicle, so no choice may be stored.
  EXPECT_FALSE(settings.contains("SelectedVehicle")) << "nothing was chosen";
}

// The free race from a fresh start: free mode, a scenery (or none), Play. The race scene
// runs the scenery chosen, or the track's own when none was, under the menu track's name.
TEST_F(MenuScenarioTest, AFreeRaceReachesTheRaceOnTheChosenScenery) {
  struct Case {
    const char* scenery;  // the button pressed, or none
    int track;
  };
  // The button counts sceneries from 0 and the race counts tracks from 1, so choice 2 is expected
  // as track 3. With no button pressed, the track's own scenery gives 1.
  for (Case c : {Case{"SetEnviromentTrackNumber(2)", 3}, Case{nullptr, 1}}) {
    // Both cases share one directory. Without this, the second run would not be a fresh start, and
    // events recorded by the first could satisfy the search below.
    std::filesystem::remove_all(dir_.path() / "D");
    std::string script = std::string(kToTheCarMenu) +
                         "+0.7 click CloseCarOffer\n"
                         "+0.2 click VehicleSelect\n"
                         "+0.3 click ChooseVehicle\n"
                         "+0.3 click CloseTrackOffer\n"
                         "+0.2 click OnClickModeBtn(Free)\n" +
                         (c.scenery ? "+0.3 click " + std::string(c.scenery) + "\n" : "") +
                         "+0.3 click Play\n"
                         "+0 scene Track01\n";
    ASSERT_EQ(Run(script, 20), 0) << Output();
    Json summary = Summary();
    EXPECT_EQ(summary["scene"], "Track01") << Output();
    EXPECT_EQ(summary["errors"], 0) << Output();
    // The scene is called Track01 in both cases, so only this number tells which scenery was
    // really raced.
    EXPECT_EQ(summary["race"]["track"], c.track) << summary.dump(2);
    std::vector<std::string> events = AnalyticsEvents();
    std::string started = "free_mode_rt_Circuit_track_" + std::to_string(c.track) + "_started";
    EXPECT_NE(std::find(events.begin(), events.end(), started), events.end()) << Output();
  }
}

}  // namespace
