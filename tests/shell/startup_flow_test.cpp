/*
 * Checks the game's start in two ways: inside the test process on a headless engine, and as the
 * installed program run through the shell. The in-process tests start a scene, advance frames by
 * hand, then look at the active scene, the preferences and the shell's process-wide objects.
 * Between two starts RestartGame renews the engine and clears those objects but keeps the data
 * directory, so the second start depends on what the first one stored. The tests of the program
 * share just a temporary directory with it, and judge it by its exit status, save, settings, log
 * and summary.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "app/scenes/catalogue.h"
#include "platform/ads.h"
#include "platform/application.h"
#include "platform/audio.h"
#include "platform/settings.h"
#include "platform/time.h"
#include "platform/ui_widgets.h"
#include "shell/analytics_bridge.h"
#include "shell_fixture.h"
#include "support/unusable_files.h"

using engine::GameObject;

namespace {

// The helpers look objects up by name at the moment of the call, so they act on whichever scene is
// active by then.
class StartupFlowTest : public shell_testing::ShellTest {
 protected:
  // The game's scenes, with a stand-in for the main menu that is built elsewhere.
  void StartAt(const std::string& scene) {
    content::RegisterScenes(engine().catalogue());
    // A negative index means the name is not in the catalogue. The empty builder then gives the
    // splash screen a scene to move on to, while a menu that is already registered is kept.
    if (engine().catalogue().IndexOf("MainMenu") < 0) engine().catalogue().Add("MainMenu", [] {});
    ASSERT_TRUE(engine().StartScene(scene));
    Frames(1);
  }
  // False both when no such object is found and when it is there but inactive, so it can also be
  // asked after the consent scene has gone.
  bool DialogShown() {
    GameObject* dialog = GameObject::Find("ConsentDialog");
    return dialog && dialog->activeInHierarchy();
  }
  // A failed ASSERT leaves this helper only, not the test that called it; the null check has to
  // come before the button is fetched.
  void Press(const std::string& name) {
    GameObject* go = GameObject::Find(name);
    ASSERT_NE(go, nullptr) << name;
    ASSERT_TRUE(go->GetComponent<engine::Button>()->Press()) << name;
  }
  std::string Scene() { return engine().activeSceneName(); }
};

TEST_F(StartupFlowTest, ConsentIsAskedUntilAcceptedOnce) {
  StartAt("Consent");
  EXPECT_TRUE(DialogShown());
  Press("No");
  Frames(1);
  EXPECT_EQ(Scene(), "SplashScreen");
  EXPECT_FALSE(engine::PlayerPrefs::HasKey("IsFirsttime"));

  RestartGame();
  StartAt("Consent");
  EXPECT_TRUE(DialogShown()) << "declining stores nothing";
  Press("Yes");
  EXPECT_FALSE(DialogShown());
  Frames(1);
  EXPECT_EQ(Scene(), "SplashScreen");
  EXPECT_EQ(engine::PlayerPrefs::GetInt("IsFirsttime"), 1);

  RestartGame();
  content::RegisterScenes(engine().catalogue());
  ASSERT_TRUE(engine().StartScene("Consent"));
  // Any sighting in three frames is remembered, so a dialog that flashes up for one frame and is
  // gone by the last still fails. Three frames are 0.05 s, far short of the splash screen's wait,
  // so the main menu is not reached.
  bool everShown = false;
  for (int i = 0; i < 3; ++i) {
    Frames(1);
    everShown = everShown || DialogShown();
  }
  EXPECT_FALSE(everShown);
  EXPECT_EQ(Scene(), "SplashScreen");
}

TEST_F(StartupFlowTest, PolicyButtonsOpenTheirLinks) {
  StartAt("Consent");
  Press("openPrivacyPolicy");
  Press("openTermPolicy");
  auto urls = engine::Application::openedUrls();
  // Only the last two entries are compared, so earlier ones do not matter. The size check comes
  // first because size() - 2 is unsigned and would wrap round with fewer than two entries.
  ASSERT_GE(urls.size(), 2u);
  EXPECT_EQ(urls[urls.size() - 2], "https://racer.example.org/privacy");
  EXPECT_EQ(urls.back(), "https://racer.example.org/terms");
}

TEST_F(StartupFlowTest, SplashSettlesTheRuntimeLoadsProgressThenOpensTheMainMenu) {
  // An odd value set beforehand, so that finding 1 afterwards shows the splash screen put it back.
  engine::Time::SetTimeScale(0.25f);
  StartAt("SplashScreen");
  EXPECT_EQ(engine::Screen::sleepTimeout(), engine::Screen::NeverSleep);
  EXPECT_EQ(engine::Time::targetFrameRate(), 60);
  EXPECT_EQ(engine::Time::timeScale(), 1.0f);
  EXPECT_TRUE(GameManager::Instance().Initialized);
  EXPECT_TRUE(engine::Storage::Exists(Kbr_SaveLoad::GetSavePath()));
  EXPECT_FALSE(engine::AudioListener::pause());
  // One frame has already run, so this ends at about 2.82 s, still on the splash screen; 0.3 s
  // more makes about 3.12 s. The change must fall between the two.
  Seconds(2.8);
  EXPECT_EQ(Scene(), "SplashScreen");
  Seconds(0.3);
  EXPECT_EQ(Scene(), "MainMenu");
}

TEST_F(StartupFlowTest, SplashPausesAudioWhenTheSaveSaysSo) {
  // Writes a save with the sound off without running a scene. RestartGame then drops the record,
  // so the false read after the splash screen has come from the file.
  LoadFresh();
  SaveData::Instance->UseAudio = false;
  Kbr_SaveLoad::SaveProgress();
  RestartGame();
  StartAt("SplashScreen");
  EXPECT_FALSE(SaveData::Instance->UseAudio);
  EXPECT_TRUE(engine::AudioListener::pause());
  // ResetProcess does not touch the audio pause, so the test lifts it itself.
  engine::AudioListener::SetPause(false);
}

TEST_F(StartupFlowTest, TheFirstScenesServicesObjectSurvivesAndLaterOnesGo) {
  // Set before the scene starts, so it already holds when the manager asks for ads. The 101 frames
  // that follow, about 1.7 s, leave time for one to load.
  engine().GetService<engine::ads::AdService>().networkA().tuning.fillRate = 1;
  StartAt("Consent");
  Frames(100);
  MyAdsManager* first = MyAdsManager::instance.get();
  ASSERT_NE(first, nullptr);
  ASSERT_TRUE(first->IsInterstitialLoaded());
  Press("Yes");
  Frames(3);
  ASSERT_EQ(Scene(), "SplashScreen");
  // A second services object brought in by the splash screen would make these counts 2; the
  // pointer comparison below shows that the one left is the first.
  EXPECT_EQ(engine::FindObjectsOfType<MyAdsManager>().size(), 1u);
  EXPECT_EQ(engine::FindObjectsOfType<AnalyticsBridge>().size(), 1u);
  EXPECT_EQ(MyAdsManager::instance.get(), first);
  EXPECT_TRUE(first->IsInterstitialLoaded()) << "the survivor keeps its loaded ads";
}

// The installed program, as a player or a script starts it.
class RacerBinary : public ::testing::Test {
 protected:
  // The result of std::system is a wait status, not a plain exit code. Zero means a normal exit
  // with code 0, and anything else counts as failure, so callers compare it with 0 only.
  int Run(const std::string& args) {
    std::string command = std::string(RACER_BINARY) + " --headless --data-dir " +
                          dir_.path().string() + " " + args + " >/dev/null 2>&1";
    return std::system(command.c_str());
  }
  std::string Read(const std::string& name) {
    return engine::Storage::ReadFile(dir_.path() / name).value_or("");
  }
  // One directory for the whole test, which makes a second Run a second start of the same game.
  testing_support::TempDir dir_;
};

TEST_F(RacerBinary, CreatesVerifiesAndResetsTheSaveFile) {
  ASSERT_EQ(Run("--scene SplashScreen --frames 10"), 0);
  engine::Json save = engine::Json::parse(Read("SavedGame.json"));
  EXPECT_EQ(save["Level"], 1);
  EXPECT_TRUE(shell_testing::IsLowerHex64(save["hashOfSaveData"].get<std::string>()));
  EXPECT_NE(
      Read("racer.log")
          .find("New Game Creation Successful --> " + (dir_.path() / "SavedGame.json").string()),
      std::string::npos);

  // The stored hash stays as it was, yet the next start accepts the file: userName is not among
  // the values the hash covers.
  save["userName"] = "Renamed";
  ASSERT_TRUE(engine::Storage::ReplaceFile(dir_.path() / "SavedGame.json", save.dump(4)));
  ASSERT_EQ(Run("--scene SplashScreen --frames 10"), 0);
  EXPECT_EQ(engine::Json::parse(Read("SavedGame.json"))["userName"], "Renamed");
  // This has to be checked before the third run, which writes that very message.
  EXPECT_EQ(Read("racer.log").find(shell_testing::kModified), std::string::npos);

  save = engine::Json::parse(Read("SavedGame.json"));
  // Level is covered by the hash, so 9 beside the old hash counts as a modification and the next
  // start goes back to level 1.
  save["Level"] = 9;
  ASSERT_TRUE(engine::Storage::ReplaceFile(dir_.path() / "SavedGame.json", save.dump(4)));
  ASSERT_EQ(Run("--scene SplashScreen --frames 10"), 0);
  EXPECT_EQ(engine::Json::parse(Read("SavedGame.json"))["Level"], 1);
  EXPECT_NE(Read("racer.log").find(shell_testing::kModified), std::string::npos);
}

// A FIFO in place of the save and a directory in place of the settings: the game starts at
// once, plays on in memory, says so once for each, and leaves both exactly as they are.
TEST_F(RacerBinary, FilesItCannotReadAreLeftAloneAndAnnouncedOnce) {
  const auto save = dir_.path() / "SavedGame.json";
  const auto settings = dir_.path() / "settings.json";
  // A plain open of a FIFO for reading waits for a writer, and none comes here, so a game that did
  // that would hang inside Run.
  testing_support::MakeFifoAt(save);
  testing_support::MakeDirectoryAt(settings);
  ASSERT_EQ(
      Run("--scene MainMenu --seconds 2 --summary " + (dir_.path() / "summary.json").string()), 0);
  engine::Json summary = engine::Json::parse(Read("summary.json"));
  ASSERT_EQ(summary["heldFiles"].size(), 2u) << summary.dump(2);
  // With a start position of 0, rfind can match only at the beginning, so this is a prefix test
  // and the rest of the reason may vary.
  EXPECT_EQ(summary["heldFiles"][0].get<std::string>().rfind("settings.json: a directory", 0), 0u);
  EXPECT_EQ(summary["heldFiles"][1].get<std::string>().rfind("SavedGame.json: not a regular", 0),
            0u);
  const std::string log = Read("racer.log");
  for (const auto& file : {save, settings}) {
    const std::string line = "Could not use " + file.string() + ": ";
    // The second search begins one character past the first hit and so finds only a repeat. If
    // there was no hit, npos + 1 wraps to 0 and the whole log is searched again.
    size_t first = log.find(line);
    EXPECT_NE(first, std::string::npos) << log;
    EXPECT_EQ(log.find(line, first + 1), std::string::npos) << "said once";
  }
  EXPECT_EQ(testing_support::Describe(save), "a FIFO");
  EXPECT_EQ(testing_support::Describe(settings), "a directory");
  // No backup and no set-aside copy may appear either, since nothing was read that could be kept.
  for (const char* name : {"SavedGame.json.bak", "SavedGame.json.corrupt", "settings.json.bak",
                           "settings.json.corrupt"})
    EXPECT_FALSE(engine::Storage::Exists(dir_.path() / name)) << name;
}

// The files the game only appends to, as FIFOs: writing must never wait for a reader.
TEST_F(RacerBinary, ALogOrAnalyticsFileThatIsAFifoDoesNotStopTheGame) {
  testing_support::MakeFifoAt(dir_.path() / "racer.log");
  testing_support::MakeFifoAt(dir_.path() / "analytics.jsonl");
  // Consent has to be on record before the start, or no analytics would be counted.
  ASSERT_TRUE(engine::Storage::ReplaceFile(dir_.path() / "settings.json", "{\"IsFirsttime\": 1}"));
  ASSERT_EQ(Run("--scene MainMenu --seconds 2 --summary " + (dir_.path() / "summary.json").string()),
            0);
  engine::Json summary = engine::Json::parse(Read("summary.json"));
  EXPECT_GT(summary["analytics"]["count"].get<int>(), 0) << "events were sent all the same";
  EXPECT_EQ(testing_support::Describe(dir_.path() / "racer.log"), "a FIFO");
  EXPECT_EQ(testing_support::Describe(dir_.path() / "analytics.jsonl"), "a FIFO");
}

TEST_F(RacerBinary, AcceptingConsentByScriptLeadsToTheSplashScreen) {
  ASSERT_TRUE(engine::Storage::ReplaceFile(dir_.path() / "yes.txt", "0.5 click Yes\n"));
  std::string input = " --input " + (dir_.path() / "yes.txt").string();
  std::string summary = " --summary " + (dir_.path() / "summary.json").string();
  // The click comes at 0.5 s of a 1 s run. The half second left is shorter than the splash
  // screen's wait, so the run ends there.
  ASSERT_EQ(Run("--seconds 1" + input + summary), 0);
  EXPECT_EQ(engine::Json::parse(Read("settings.json"))["IsFirsttime"], 1);
  EXPECT_EQ(engine::Json::parse(Read("summary.json"))["scene"], "SplashScreen");

  // Second start: the dialog is never there to click.
  EXPECT_NE(Run("--seconds 1" + input), 0);
  ASSERT_EQ(Run("--seconds 1" + summary), 0);
  EXPECT_EQ(engine::Json::parse(Read("summary.json"))["scene"], "SplashScreen");
}

TEST_F(RacerBinary, DecliningConsentWritesNoAnalytics) {
  ASSERT_TRUE(engine::Storage::ReplaceFile(dir_.path() / "no.txt", "0.5 click No\n"));
  std::string input = " --input " + (dir_.path() / "no.txt").string();
  std::string summary = " --summary " + (dir_.path() / "summary.json").string();
  // The click at 0.5 s and about 3 s of splash screen leave roughly 1.5 s for the main menu, long
  // enough for it to report its start.
  ASSERT_EQ(Run("--seconds 5" + input + summary), 0);
  engine::Json run = engine::Json::parse(Read("summary.json"));
  EXPECT_EQ(run["scene"], "MainMenu") << "the main menu reports its start";
  EXPECT_EQ(run["analytics"]["count"], 0);
  EXPECT_FALSE(engine::Storage::Exists(dir_.path() / "analytics.jsonl"));
  std::string log = Read("racer.log");
  size_t first = log.find(AnalyticsBridge::kOffMessage);
  EXPECT_NE(first, std::string::npos);
  EXPECT_EQ(log.find(AnalyticsBridge::kOffMessage, first + 1), std::string::npos) << "said once";
}

}  // namespace
