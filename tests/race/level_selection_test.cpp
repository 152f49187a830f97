// The level selection: which buttons open, the order the buttons are numbered in, the back
// key acting once per press, and the loading bar.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/application.h"
#include "platform/input.h"
#include "platform/log.h"
#include "platform/scene_manager.h"
#include "platform/ui_widgets.h"
#include "race/kbr_level_selection.h"
#include "race/scene_loading.h"
#include "shell/shell_fixture.h"

namespace {

using namespace engine;

// Start registers three scenes and opens "Levels", the only one with a level selection in it.
// "PlayerSelection" is empty, there just to be arrived at, and the "MainMenu" builder counts its
// runs, so a test can tell one load from two.
class LevelSelectionTest : public shell_testing::ShellTest {
 protected:
  // A screen with buttons named `names` under its panel, started.
  Kbr_LevelSelection& Start(const std::vector<std::string>& names, bool locked, int reached) {
    // The builder runs at each load of the scene, also after Start has returned, as when the
    // back-key test loads "Levels" again. So it holds its own copies of names and locked.
    engine().catalogue().Add("Levels", [this, names, locked] {
      GameObject& panel = GameObject::Create("LevelsPanel");
      GameObject& row = GameObject::Create("Row");
      row.transform().SetParent(&panel.transform(), false);
      for (const std::string& name : names) {
        GameObject& b = GameObject::Create(name);
        b.transform().SetParent(&row.transform(), false);  // at any depth
        b.AddComponent<Button>();
      }
      auto& s = GameObject::Create("LevelSelection").AddComponent<Kbr_LevelSelection>();
      s.LevelsPanel = &panel;
      s.Locked = locked;
      s.LoadingScreen = &GameObject::Create("Loading");
      s.FillBar = &GameObject::Create("Bar").AddComponent<Image>();
    });
    engine().catalogue().Add("MainMenu", [this] { ++menuLoads_; });
    engine().catalogue().Add("PlayerSelection", [] {});
    EnsureGameInitialized();
    // Set before the scene starts, so the screen finds this progress when it works out which
    // buttons open.
    SaveData::Instance->Level = reached;
    EXPECT_TRUE(engine().StartScene("Levels"));
    // The screen fills LevelButtons itself; nothing in the builder does. It needs this frame
    // before a test can read them.
    Frames(1);
    return *FindObjectOfType<Kbr_LevelSelection>();
  }
  static std::vector<bool> States(const Kbr_LevelSelection& s) {
    std::vector<bool> out;
    for (const Ref<Button>& b : s.LevelButtons) out.push_back(b->interactable);
    return out;
  }
  int menuLoads_ = 0;
};

// Two more than the six levels that open at most, so the cap shows.
const std::vector<std::string> kEight{"1", "2", "3", "4", "5", "6", "7", "8"};

TEST_F(LevelSelectionTest, ButtonsOpenAsFarAsTheProgressAndThePlayableLevels) {
  struct Case {
    bool locked;
    int reached;
    std::vector<bool> open;
  };
  // With locking on, progress 3 opens buttons 1 to 3, and progress 9 still stops at six. With
  // locking off, progress 3 makes no difference: all six open.
  const Case cases[] = {
      {true, 3, {true, true, true, false, false, false, false, false}},
      {false, 3, {true, true, true, true, true, true, false, false}},
      {true, 1, {true, false, false, false, false, false, false, false}},
      {true, 9, {true, true, true, true, true, true, false, false}},
  };
  for (const Case& c : cases) {
    RestartGame();
    EXPECT_EQ(States(Start(kEight, c.locked, c.reached)), c.open) << c.locked << " " << c.reached;
  }
}

TEST_F(LevelSelectionTest, ButtonsGoInTheOrderOfTheirNumbersAndStartTheLevelOfTheirPlace) {
  // Sorted as text these would come out as 1, 10, 2; by number they are 1, 2, 10.
  Kbr_LevelSelection& s = Start({"10", "2", "1"}, false, 1);
  ASSERT_EQ(s.LevelButtons.size(), 3u);
  std::vector<std::string> order;
  for (const Ref<Button>& b : s.LevelButtons) order.push_back(b->gameObject().name);
  EXPECT_EQ(order, (std::vector<std::string>{"1", "2", "10"}));
  // The button named "10" stands third, so it starts level 3, not level 10.
  s.LevelButtons[2]->onClick.Invoke();
  EXPECT_EQ(GameManager::Instance().CurrentLevel, 3);
  EXPECT_EQ(GameManager::Instance().SessionStatus, 1);
  EXPECT_TRUE(s.LoadingScreen->activeSelf());
  Frames(30);
  EXPECT_EQ(engine().activeSceneName(), "PlayerSelection");
}

TEST_F(LevelSelectionTest, AButtonNotNamedByANumberIsLoggedAndLeftOut) {
  // "4x" begins with a digit and is still refused: the whole name has to be a number. The empty
  // name is dropped as well, which leaves two buttons of the five.
  Kbr_LevelSelection& s = Start({"1", "Two", "3", "4x", ""}, false, 1);
  ASSERT_EQ(s.LevelButtons.size(), 2u);
  EXPECT_EQ(s.LevelButtons[1]->gameObject().name, "3");
  EXPECT_TRUE(log_.Contains("Level button \"Two\" is not named by a level number: left out.",
                            LogLevel::Error));
  EXPECT_TRUE(log_.Contains("Level button \"4x\" is not named by a level number: left out.",
                            LogLevel::Error));
}

TEST_F(LevelSelectionTest, TheBackKeyLoadsThePreviousSceneOncePerPress) {
  ASSERT_EQ(Application::platform(), RuntimePlatform::Android);
  Start(kEight, true, 1);
  engine().input().QueueKey(KeyCode::Escape, true);
  Frames(1);
  Frames(2);
  EXPECT_EQ(engine().activeSceneName(), "MainMenu");
  EXPECT_EQ(menuLoads_, 1);
  // Back on the screen with the key still held from that press: it stays.
  SceneManager::LoadScene("Levels");
  Frames(5);
  EXPECT_EQ(engine().activeSceneName(), "Levels");
  EXPECT_EQ(menuLoads_, 1);
  // The release gets a frame of its own, so that the key is seen up before it goes down again.
  engine().input().QueueKey(KeyCode::Escape, false);
  Frames(1);
  engine().input().QueueKey(KeyCode::Escape, true);
  Frames(2);
  EXPECT_EQ(menuLoads_, 2) << "a new press";
}

TEST(SceneLoadingTest, TheBarIsFullOnceTheLoadIsReady) {
  struct Case {
    float progress, fill;
  };
  // Below 0.9 the bar shows the progress unscaled (0.5 gives 0.5, not 0.5 / 0.9 = 0.56), then
  // jumps from 0.89 to full.
  for (Case c : {Case{0, 0}, Case{0.5f, 0.5f}, Case{0.89f, 0.89f}, Case{0.9f, 1}, Case{1, 1}})
    EXPECT_FLOAT_EQ(scene_loading::BarFill(c.progress), c.fill) << c.progress;
}

}  // namespace
