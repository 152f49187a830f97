// The race scene as the game builds it, headless: start it (the autopilot on or off), find
// its race manager and the player's car, and drive frames of 0.02 s (one physics step each).
#pragma once

#include <string>

#include "app/scenes/catalogue.h"
#include "kits/racing/race_manager.h"
#include "kits/vehicle/car_controller.h"
#include "platform/ads.h"
#include "platform/engine.h"
#include "platform/run_summary.h"
#include "race/game_play_manager.h"
#include "shell/shell_fixture.h"

namespace race_test {

class RaceSceneTest : public shell_testing::ShellTest {
 protected:
  void StartScene(const std::string& name = "GamePlay", bool autopilot = false) {
    if (engine().catalogue().IndexOf(name) < 0) content::RegisterScenes(engine().catalogue());
    engine().GetService<engine::RunContext>().autopilot = autopilot;
    ASSERT_TRUE(engine().StartScene(name));
    Steps(1);
    ASSERT_NE(Race(), nullptr);
  }
  racing::RaceManager* Race() { return engine::FindObjectOfType<racing::RaceManager>(); }
  GamePlayManager* SetUpManager() { return engine::FindObjectOfType<GamePlayManager>(); }
  engine::GameObject& Car() { return *Race()->player; }
  vehicle::CarController& Controller() { return *Race()->playerController(); }
  void Steps(int n) {
    for (int i = 0; i < n; ++i) engine().Frame(0.02);
  }
  void Seconds(double s) { Steps(static_cast<int>(s / 0.02 + 0.5)); }
  // Until GO and a step past it.
  void ToTheStart() {
    while (Race()->state() == racing::RaceState::StartingGrid) Steps(1);
  }
  engine::ads::AdService& Ads() { return engine().GetService<engine::ads::AdService>(); }
  engine::Json RaceSummary() { return engine().GetService<engine::RunSummary>().Build(0)["race"]; }
};

}  // namespace race_test
