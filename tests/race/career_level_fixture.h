// A small level scene for the career level controller: levels of plain objects (a level
// root, a spawn point, finish points), one car, the dialogs and labels it drives, and the
// scenes it leaves for. Each test says what its levels are.
#pragma once

#include <string>
#include <vector>

#include "platform/audio.h"
#include "platform/engine.h"
#include "platform/ui_widgets.h"
#include "race/kbr_game_controller.h"
#include "shell/shell_fixture.h"

namespace race_test {

// What one level is made of. The defaults give 90 s on the clock, three objectives and no reward;
// an empty tier list also turns the level's rewards off.
struct LevelPlan {
  int minutes = 1, seconds = 30;
  bool timed = true;
  int objectives = 3;
  std::vector<Reward_Data> tiers;
};

class CareerLevelTest : public shell_testing::ShellTest {
 protected:
  // Builds "Missions" from `plans` (level n is plans[n - 1]) and the scenes it leads to, then
  // starts level `level`.
  void Play(std::vector<LevelPlan> plans, int level = 1) {
    // The plans are kept in the fixture because the scene builder runs later than this call, and
    // again each time a test retries or goes on to the next level.
    plans_ = std::move(plans);
    engine().catalogue().Add("Missions", [this] { BuildLevels(); });
    // Empty scenes are enough here: the tests only check that the controller leaves for them.
    for (const char* name : {"MainMenu", "LevelSelection"}) engine().catalogue().Add(name, [] {});
    EnsureGameInitialized();
    // The level has to be chosen before the scene starts, since the controller picks its level
    // from it at start-up.
    GameManager::Instance().CurrentLevel = level;
    // On failure this returns from Play alone, so the calling test carries on.
    ASSERT_TRUE(engine().StartScene("Missions"));
    // One frame lets the start-up code run, including the first tick of the countdown.
    Frames(1);
  }
  // Looked up on each call because a reload replaces the controller. With none in the scene this
  // dereferences null.
  Kbr_GameController& Controller() { return *engine::FindObjectOfType<Kbr_GameController>(); }
  Game_Dialogues& Ui() { return Controller().Game_Elements; }
  // Finish points count from 0 while levels count from 1, hence the - 1.
  engine::GameObject& Finish(int j) {
    return *Controller().Levels[level() - 1].Objectives[j].FinishPoint;
  }
  int level() { return Controller().currentLevel; }
  // An unset reference counts as not shown. Only the object's own flag is read, so a hidden parent
  // goes unnoticed.
  static bool Shown(const engine::Ref<engine::GameObject>& o) { return o && o->activeSelf(); }

 private:
  void BuildLevels() {
    using namespace engine;
    GameObject& root = GameObject::Create("GameController");
    root.tag = "GameController";
    GameObject::Create("SFXController");
    auto& c = root.AddComponent<Kbr_GameController>();
    c.PreviousScene = Scenes::MainMenu;
    // The next level is this same scene built again, with a higher CurrentLevel.
    c.NextScene = Scenes::Missions;
    c.PlayableLevels = static_cast<int>(plans_.size());
    c.ReasonBased = true;
    c.GameWinDelay = 1;
    c.GameLooseDelay = 1;
    // Reason 0 is the only one; any other index is an authoring gap.
    c.States = {{nullptr, "TIME IS UP!"}};
    for (size_t n = 0; n < plans_.size(); ++n) {
      const LevelPlan& plan = plans_[n];
      Level_Data level;
      GameObject& levelRoot = GameObject::Create("Level" + std::to_string(n + 1));
      level.LevelObject = &levelRoot;
      level.PrimaryPlayer.SpawnPoint = &GameObject::Create("Spawn").transform();
      for (int j = 0; j < plan.objectives; ++j) {
        GameObject& point = GameObject::Create("Finish" + std::to_string(j + 1));
        // Under the level root, a finish point disappears together with its level.
        point.transform().SetParent(&levelRoot.transform(), false);
        level.Objectives.push_back({&point, "Objective " + std::to_string(j + 1)});
      }
      level.isTimeBased = plan.timed;
      level.Minutes = plan.minutes;
      level.Seconds = plan.seconds;
      level.GiveReward = !plan.tiers.empty();
      level.RewardLevels = plan.tiers;
      // All levels start hidden, so a visible one was switched on by the controller.
      levelRoot.SetActive(false);
      // The level is copied into the list, so it must be complete by now.
      c.Levels.push_back(level);
    }
    Player_Attributes car;
    car.PlayerObject = &GameObject::Create("Car");
    car.isGameObject = true;
    car._PlayerControlsObject = &GameObject::Create("Controls");
    c.Players.push_back(car);
    auto dialog = [](const std::string& name) {
      GameObject& go = GameObject::Create(name);
      return Ref<GameObject>(go);
    };
    Game_Dialogues& ui = c.Game_Elements;
    ui.LevelComplete = dialog("LevelComplete");
    ui.FinalComplete = dialog("FinalComplete");
    ui.LevelFailed = dialog("LevelFailed");
    ui.ReasonObject = dialog("Reason");
    // Hidden from the start, because tests of a win expect it never to have appeared.
    ui.ReasonObject->SetActive(false);
    ui.GameOverText = &GameObject::Create("GameOverText").AddComponent<Text>();
    ui.GameOverLogo = &GameObject::Create("GameOverLogo").AddComponent<Image>();
    ui.GameExit = dialog("GameExit");
    ui.PauseMenu = dialog("PauseMenu");
    ui.HelpScreen = dialog("HelpScreen");
    ui.LoadingScreen = dialog("LoadingScreen");
    ui.Timer = dialog("Timer");
    ui.Timer_txt = &GameObject::Create("TimerText").AddComponent<Text>();
    ui.InstructionText = &GameObject::Create("Instruction").AddComponent<Text>();
    // One label only, so just the first reward has a text to show.
    ui.RewardTexts.push_back(&GameObject::Create("Reward").AddComponent<Text>());
    GameObject& countDown = GameObject::Create("CountDown");
    // Starts off, so that seeing it on means the warning phase has begun.
    countDown.SetActive(false);
    c.SFX_Elements.CountDown = &countDown;
    c.SFX_Elements.BGMusicLoops.push_back(dialog("Music"));
    c.SFX_Elements.LevelCompleteSFX = MakeClip("won", "", 1);
    c.SFX_Elements.LevelFailedSFX = MakeClip("lost", "", 1);
  }

  std::vector<LevelPlan> plans_;
};

}  // namespace race_test
