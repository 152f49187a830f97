// The whole "Endless" scene on real physics: hits, pause, leaving, time-out, and repeatable
// headless runs of the game binary.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "app/scenes/endless_scene.h"
#include "app/scenes/garage_cars.h"
#include "endless/checkpoint.h"
#include "endless/environment_regenerator.h"
#include "endless/gameplay_controller.h"
#include "endless/lane_manager.h"
#include "endless/pickups.h"
#include "endless/player_control.h"
#include "endless/player_follow_camera.h"
#include "endless/traffic_car.h"
#include "endless/traffic_pooling.h"
#include "platform/analytics.h"
#include "platform/json.h"
#include "platform/physics.h"
#include "platform/render.h"
#include "platform/settings.h"
#include "platform/time.h"
#include "shell/currency_store.h"
#include "shell/game_manager.h"
#include "shell/kbr_consent_script.h"
#include "shell/save_data.h"
#include "support/world.h"

using namespace engine;

namespace {

class EndlessSceneTest : public testing_support::WorldTest {
 protected:
  EndlessSceneTest() {
    GameManager::ResetForTests();
    SaveData::Instance.reset();
    engine().catalogue().Add("Endless", content::BuildEndlessScene);
    engine().catalogue().Add("MainMenu", [] { GameObject::Create("MainMenuRoot"); });
    // The player agreed to analytics on an earlier start.
    PlayerPrefs::SetInt(Kbr_ConsentScript::kAcceptedKey, 1);
    engine().StartScene("Endless");
    run = GameplayController::Instance();
  }
  ~EndlessSceneTest() override {
    GameManager::ResetForTests();
    SaveData::Instance.reset();
  }
  void Click(const std::string& name) {
    GameObject* button = GameObject::Find(name);
    ASSERT_NE(button, nullptr) << name;
    engine().input().QueueClickObject(*button);
    Frames(1);
  }
  int Events(const std::string& name) {
    int n = 0;
    for (const auto& e : engine().GetService<AnalyticsService>().events()) n += e.name == name;
    return n;
  }
  // Puts an active traffic car at a standstill just ahead of the player, in its lane (and
  // keeping to it, rather than steering back to the lane it came from).
  void BlockThePlayer() {
    Vector3 p = run->player->transform().position();
    for (auto& ref : Zt_TrafficPooling::Instance()->_trafficCars) {
      Zt_TrafficCar* car = ref.get();
      if (!car || car->destroyed) continue;
      car->gameObject().SetActive(true);
      car->transform().SetPosition({p.x, car->defaultPositionY, p.z + 7});
      car->rigid->SetVelocity(Vector3::zero());
      if (LaneManager* lanes = LaneManager::Instance())
        car->currentLine = lanes->CurrentLaneIndex();
      return;
    }
  }

  GameplayController* run = nullptr;
};

TEST_F(EndlessSceneTest, FourHitsEndTheRunAndPayTheCoinsOnce) {
  ASSERT_NE(run, nullptr);
  Seconds(3);
  ASSERT_TRUE(run->player);
  EXPECT_GT(run->player->transform().position().z, 20);  // the car drives
  run->UpdateCoins(25);                                  // as if some coins had been picked up
  int start = CurrencyStore::Get();
  for (int attempt = 0; attempt < 12 && run->currentGameState != GameState::END; ++attempt) {
    BlockThePlayer();
    Seconds(0.6);
  }
  ASSERT_EQ(run->currentGameState, GameState::END);
  EXPECT_EQ(run->allowedHits, -1);
  EXPECT_TRUE(run->gameEndScreen->activeSelf());
  int paid = run->collectedCoins;
  EXPECT_GE(paid, 25);
  EXPECT_EQ(CurrencyStore::Get(), start + paid);
  Seconds(4);  // the car rolls on; nothing more is earned or paid
  EXPECT_EQ(CurrencyStore::Get(), start + paid);
  EXPECT_EQ(run->collectedCoins, paid);
  EXPECT_EQ(Events("endless_mode_started"), 1);
  EXPECT_EQ(Events("endless_mode_failed"), 1);
}

// The window holds a virtual button while the mouse is down on an on-screen arrow, with no
// click on the arrow's own button: that press alone must change lane, and so must the arrow
// key that follows it.
TEST_F(EndlessSceneTest, HeldOnScreenArrowAndThenAKeyEachChangeLaneAtOnce) {
  Seconds(1);
  auto* lanes = FindObjectOfType<LaneManager>();
  ASSERT_NE(lanes, nullptr);
  int lane = lanes->CurrentLaneIndex();
  engine().input().QueueButton("LEFT", true);
  Frames(1);
  EXPECT_EQ(lanes->CurrentLaneIndex(), lane - 1);
  engine().input().QueueButton("LEFT", false);
  Frames(1);
  engine().input().QueueKey(KeyCode::RightArrow, true);
  Frames(1);
  EXPECT_EQ(lanes->CurrentLaneIndex(), lane);
  engine().input().QueueKey(KeyCode::RightArrow, false);
  Frames(1);
}

// A rear-end bump pushes the car a lane aside; while it slides out from behind the traffic
// car it is still pressed against it. However the bodies scrape apart, that is one contact,
// and one hit.
TEST_F(EndlessSceneTest, OneBumpCostsOneHit) {
  struct Approach {
    const char* traffic;
    float closing;  // m/s faster than the traffic car
    float offset;   // metres to the side of it
  };
  const Approach approaches[] = {
      {"Sedan", 5, 0},     {"Sedan", 15, 0.8f}, {"Sedan", 30, -0.8f}, {"Hatch", 10, 0},
      {"Hatch", 25, 0.6f}, {"Van", 5, -0.6f},   {"Van", 15, 0},       {"Van", 30, 0.8f},
      {"Truck", 10, 0.8f}, {"Truck", 20, 0},    {"Truck", 30, -0.8f},
  };
  for (const Approach& a : approaches) {
    SCOPED_TRACE(std::string(a.traffic) + " closing at " + std::to_string(a.closing) +
                 " m/s, offset " + std::to_string(a.offset) + " m");
    engine().StartScene("Endless");
    run = GameplayController::Instance();
    Seconds(1.5);  // the traffic pool exists
    ASSERT_TRUE(run->player);
    Zt_TrafficCar* car = nullptr;
    for (auto& ref : Zt_TrafficPooling::Instance()->_trafficCars)
      if (ref && ref->name().rfind(a.traffic, 0) == 0) car = ref.get();
    ASSERT_NE(car, nullptr);
    car->gameObject().SetActive(true);
    Frames(1);
    car->spawnProtection = 1;
    car->currentLine = 2;
    const float trafficSpeed = 15;
    Vector3 p = run->player->transform().position();
    float reach =
        0.5f * (car->bodyCollider->size.z + run->player->GetComponent<BoxCollider>()->size.z);
    car->transform().SetPosition({p.x + a.offset, car->defaultPositionY, p.z + reach + 0.3f});
    car->rigid->SetVelocity({0, 0, trafficSpeed});
    run->playerRb->SetVelocity({0, 0, trafficSpeed + a.closing});
    Seconds(1);
    EXPECT_EQ(run->allowedHits, 2);
  }
}

TEST_F(EndlessSceneTest, StoredChoicePicksTheCarEveryoneFinds) {
  // The garage's fifth car, painted with the garage's second colour.
  engine().settings().SetInt("SelectedVehicle", 4);
  engine().settings().SetInt("NovaPaint", 1);
  engine().StartScene("Endless");
  run = GameplayController::Instance();
  Frames(2);
  ASSERT_TRUE(run->player);
  EXPECT_EQ(run->player->name, "Nova(Clone)");
  Transform* body = run->player->transform().Find("Body");
  ASSERT_NE(body, nullptr);
  EXPECT_EQ(body->GetComponent<MeshRenderer>()->material->color, content::PaintChoices()[1]);
  EXPECT_EQ(GameObject::FindGameObjectsWithTag("Player").size(), 1u);
  EXPECT_EQ(FindObjectOfType<PlayerFollowCamera>()->target.get(), &run->player->transform());
  int attractable = 0;
  for (Pickups* p : FindObjectsOfType<Pickups>()) {
    if (!p->attractableWithMagnet) continue;
    ++attractable;
    EXPECT_EQ(p->player.get(), run->player->GetComponent<PlayerControl>());
  }
  EXPECT_GT(attractable, 0);
  EXPECT_EQ(run->gameplayTimerText->text, "20");
  EXPECT_EQ(run->collectedCoinsText->text, "0");
}

// The endless run may be the first scene of a start (--scene Endless): the garage's
// graphics level holds there too, and a new player gets the one that keeps 60 frames.
TEST_F(EndlessSceneTest, FirstSceneOfAStartAppliesTheStoredGraphicsLevel) {
  struct Case {
    const char* what;
    int stored;  // -1: nothing stored
    int expected;
  };
  for (const Case& c :
       {Case{"stored LOW", 0, 0}, Case{"stored HIGH", 2, 2}, Case{"new player", -1, 1}}) {
    GameManager::ResetForTests();
    SaveData::Instance.reset();
    if (c.stored < 0)
      PlayerPrefs::DeleteKey("GraphicLevel");
    else
      PlayerPrefs::SetInt("GraphicLevel", c.stored);
    QualitySettings::SetLevel(c.expected == 0 ? 2 : 0);
    engine().StartScene("Endless");
    Frames(1);
    EXPECT_EQ(QualitySettings::level(), c.expected) << c.what;
  }
  QualitySettings::SetLevel(QualitySettings::kLevels - 1);  // process-wide
}

TEST_F(EndlessSceneTest, PauseFreezesTheWorldAndResumeContinues) {
  Seconds(3);
  Click("PauseGame");
  EXPECT_EQ(run->currentGameState, GameState::PAUSED);
  EXPECT_TRUE(GameObject::Find("PauseScreen"));
  float carZ = run->player->transform().position().z, left = run->gameplayTimeInSeconds;
  std::vector<float> traffic;
  for (auto& c : Zt_TrafficPooling::Instance()->_trafficCars)
    traffic.push_back(c->transform().position().z);
  Seconds(3);
  EXPECT_FLOAT_EQ(run->player->transform().position().z, carZ);
  EXPECT_FLOAT_EQ(run->gameplayTimeInSeconds, left);
  for (size_t i = 0; i < traffic.size(); ++i)
    EXPECT_FLOAT_EQ(Zt_TrafficPooling::Instance()->_trafficCars[i]->transform().position().z,
                    traffic[i]);
  Click("ResumeGame");
  EXPECT_EQ(run->currentGameState, GameState::PLAYING);
  Seconds(1);
  EXPECT_GT(run->player->transform().position().z, carZ + 20);
  EXPECT_LT(run->gameplayTimeInSeconds, left - 0.9f);
}

TEST_F(EndlessSceneTest, RestartAndExitPayNothing) {
  CurrencyStore::Set(40);
  Seconds(2);
  run->UpdateCoins(11);
  Click("PauseGame");
  Click("RestartGame");
  Seconds(1);
  EXPECT_EQ(engine().activeSceneName(), "Endless");
  GameplayController* again = GameplayController::Instance();
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(again->collectedCoins, 0);
  EXPECT_EQ(CurrencyStore::Get(), 40);
  Seconds(1);
  Click("PauseGame");
  Click("AskExit");
  Click("ExitGame");
  Seconds(1);
  EXPECT_EQ(engine().activeSceneName(), "MainMenu");
  EXPECT_EQ(CurrencyStore::Get(), 40);
  EXPECT_EQ(Events("endless_mode_failed"), 0);
  EXPECT_EQ(Events("endless_mode_started"), 2);
}

// Escape is the back key: it pauses a running run and resumes a paused one, takes back the
// question before leaving, and leaves the end screen for the main menu.
TEST_F(EndlessSceneTest, EscapePausesResumesAndBacksOut) {
  auto escape = [this] {
    engine().input().QueueKey(KeyCode::Escape, true);
    Frames(1);
    engine().input().QueueKey(KeyCode::Escape, false);
    Frames(1);
  };
  Seconds(2);
  escape();
  EXPECT_EQ(run->currentGameState, GameState::PAUSED);
  EXPECT_TRUE(run->gamePauseScreen->activeSelf());
  float carZ = run->player->transform().position().z;
  Seconds(1);
  EXPECT_FLOAT_EQ(run->player->transform().position().z, carZ);
  escape();
  EXPECT_EQ(run->currentGameState, GameState::PLAYING);
  EXPECT_FALSE(run->gamePauseScreen->activeSelf());
  Seconds(0.5);
  EXPECT_GT(run->player->transform().position().z, carZ + 5);

  escape();
  Click("AskExit");
  ASSERT_TRUE(GameObject::Find("ExitConfirm"));
  escape();  // back out of the question: still paused, still in the run
  EXPECT_FALSE(GameObject::Find("ExitConfirm"));
  EXPECT_EQ(run->currentGameState, GameState::PAUSED);
  Click("AskExit");
  Click("CancelExit");
  EXPECT_FALSE(GameObject::Find("ExitConfirm"));
  EXPECT_EQ(engine().activeSceneName(), "Endless");

  Click("RestartGame");
  Seconds(1);
  run = GameplayController::Instance();
  run->gameplayTimeInSeconds = 0;  // the time runs out
  Frames(2);
  ASSERT_EQ(run->currentGameState, GameState::END);
  ASSERT_TRUE(run->gameEndScreen->activeSelf());
  escape();
  Seconds(1);
  EXPECT_EQ(engine().activeSceneName(), "MainMenu");
}

// EXIT on the pause screen says what leaving costs before it leaves.
TEST_F(EndlessSceneTest, ExitQuestionNamesTheCoinsThatAreLost) {
  CurrencyStore::Set(40);
  Seconds(1);
  run->UpdateCoins(7);
  Click("PauseGame");
  Click("AskExit");
  EXPECT_EQ(engine().activeSceneName(), "Endless");
  GameObject* message = GameObject::Find("ExitConfirm");
  ASSERT_TRUE(message);
  Transform* text = message->transform().Find("Box")->Find("Message");
  ASSERT_TRUE(text);
  EXPECT_EQ(text->GetComponent<Text>()->text, "The 7 coins collected in this run are lost.");
  Click("ExitGame");
  Seconds(1);
  EXPECT_EQ(engine().activeSceneName(), "MainMenu");
  EXPECT_EQ(CurrencyStore::Get(), 40);
}

// The end screen shows the run's figures and the longest finished run so far, kept across
// runs in the stored settings.
TEST_F(EndlessSceneTest, EndScreenShowsTheRunAndTheBestDistance) {
  auto shown = [](const char* name) {
    GameObject* label = GameObject::Find(name);
    return label ? label->GetComponent<Text>()->text : std::string("(hidden)");
  };
  struct Run {
    float seconds;  // until the time runs out
    bool newBest;
  };
  const Run runs[] = {{3, true}, {1.5f, false}, {4, true}};
  float best = 0;
  for (const Run& r : runs) {
    SCOPED_TRACE(std::to_string(r.seconds) + " s run");
    engine().StartScene("Endless");
    run = GameplayController::Instance();
    run->startGameplayTime = r.seconds;
    Frames(1);
    Checkpoint::OnCheckpointPicked.Raise();  // as if the gate had been passed
    Checkpoint::OnCheckpointPicked.Raise();
    run->gameplayTimeInSeconds = r.seconds;
    run->UpdateCoins(12);
    Seconds(r.seconds + 0.5f);
    ASSERT_EQ(run->currentGameState, GameState::END);
    ASSERT_TRUE(run->gameEndScreen->activeSelf());
    float distance = run->figures().distance;
    EXPECT_GT(distance, 20);
    best = std::max(best, distance);
    EXPECT_EQ(shown("ResultDistanceText"), FormatOneDecimal(distance) + " m");
    EXPECT_EQ(shown("ResultCoinsText"), std::to_string(run->collectedCoins));
    EXPECT_EQ(shown("ResultCheckpointsText"), "2");
    EXPECT_EQ(shown("ResultBestText"), FormatOneDecimal(best) + " m");
    EXPECT_EQ(GameObject::Find("NewBest") != nullptr, r.newBest);
    EXPECT_FLOAT_EQ(engine().settings().GetFloat(kBestDistanceKey), best);
    EXPECT_EQ(GameObject::Find("HUD"), nullptr) << "the road shows behind the figures";
  }
}

// The camera stays where the run ended while the car rolls on: the road it looks along
// stays under it instead of moving ahead with the car.
TEST_F(EndlessSceneTest, EndedRunKeepsTheRoadInView) {
  run->startGameplayTime = 2;
  Seconds(2.5);
  ASSERT_EQ(run->currentGameState, GameState::END);
  Camera* camera = Camera::main();
  ASSERT_NE(camera, nullptr);
  float cameraZ = camera->transform().position().z;
  Seconds(12);
  EXPECT_GT(run->player->transform().position().z, cameraZ + 2 * content::endless::kPatchLength)
      << "the car has rolled on past the patches around the camera";
  EXPECT_FLOAT_EQ(camera->transform().position().z, cameraZ);
  auto* road = FindObjectOfType<EnvironmentRegenerator>();
  ASSERT_NE(road, nullptr);
  bool underCamera = false, ahead = false;
  for (auto& patch : road->patches) {
    float z = patch->position().z;
    underCamera = underCamera || (z <= cameraZ && cameraZ < z + road->patchLengthZ);
    ahead = ahead || (z > cameraZ && z < cameraZ + road->patchLengthZ);
  }
  EXPECT_TRUE(underCamera);
  EXPECT_TRUE(ahead);
}

// What the store sold comes into the run: a nitro charge is a booster from the start, a
// shield takes the first bump, turbo lengthens every booster; the HUD shows each.
TEST_F(EndlessSceneTest, StoreItemsCarryIntoTheRun) {
  auto shown = [](const char* icon) { return GameObject::Find(icon) != nullptr; };
  auto start = [this](int nitro, int shields, int turbo) {
    engine().settings().SetInt("nitroOwned", nitro);
    engine().settings().SetInt("shieldOwned", shields);
    engine().settings().SetInt("turboOwned", turbo);
    engine().StartScene("Endless");
    run = GameplayController::Instance();
    Frames(2);
  };

  // Nothing bought: nothing changes.
  start(0, 0, 0);
  EXPECT_FALSE(run->IsBoosterActive());
  EXPECT_FALSE(shown("NITROIcon") || shown("SHIELDIcon") || shown("TURBOIcon"));

  // Two nitro charges: two runs start boosted, the third does not.
  for (int left : {1, 0}) {
    start(left + 1, 0, 0);
    EXPECT_TRUE(run->IsBoosterActive());
    EXPECT_NEAR(run->boosterLifeTime, 6, 0.1);
    EXPECT_TRUE(shown("NITROIcon"));
    EXPECT_EQ(engine().settings().GetInt("nitroOwned"), left);
    Seconds(6.5);
    EXPECT_FALSE(run->IsBoosterActive());
    EXPECT_FALSE(shown("NITROIcon"));
  }
  start(0, 0, 0);
  EXPECT_FALSE(run->IsBoosterActive());

  // Turbo: the start booster and three bolts' booster last half as long again; kept.
  start(1, 0, 1);
  EXPECT_NEAR(run->boosterLifeTime, 9, 0.1);
  EXPECT_TRUE(shown("TURBOIcon"));
  Seconds(9.5);
  run->AddBoosterLifeTime(6);
  EXPECT_NEAR(run->boosterLifeTime, 9, 0.1);
  EXPECT_EQ(engine().settings().GetInt("turboOwned"), 1);

  // A shield: the first bump costs nothing and uses it up; the next one counts.
  start(0, 2, 0);
  EXPECT_TRUE(shown("SHIELDIcon"));
  Seconds(2);
  BlockThePlayer();
  Seconds(1);
  EXPECT_EQ(run->allowedHits, 3);
  EXPECT_EQ(run->allowedHitsText->text, "3");
  EXPECT_FALSE(shown("SHIELDIcon"));
  EXPECT_EQ(engine().settings().GetInt("shieldOwned"), 1);
  BlockThePlayer();
  Seconds(1);
  EXPECT_EQ(run->allowedHits, 2);
  EXPECT_EQ(engine().settings().GetInt("shieldOwned"), 1) << "one shield a run";
}

TEST_F(EndlessSceneTest, RunningOutOfTimeEndsAndPays) {
  run->startGameplayTime = 2;
  Seconds(1);
  run->UpdateCoins(6);
  int before = CurrencyStore::Get();
  Seconds(1.5);
  EXPECT_EQ(run->currentGameState, GameState::END);
  EXPECT_TRUE(run->gameEndScreen->activeSelf());
  EXPECT_EQ(CurrencyStore::Get(), before + run->collectedCoins);
  EXPECT_EQ(Events("endless_mode_failed"), 1);
  EXPECT_TRUE(GameObject::Find("RestartGame"));  // the end screen offers the way on
}

TEST_F(EndlessSceneTest, EndScreenOfferUnlocksEverythingOnce) {
  run->startGameplayTime = 1;
  Seconds(2);
  ASSERT_EQ(run->currentGameState, GameState::END);
  ASSERT_TRUE(SaveData::Instance);
  EXPECT_FALSE(SaveData::Instance->UnlockEverything);
  Click("UnlockAllContent");
  EXPECT_TRUE(SaveData::Instance->UnlockEverything);
  EXPECT_TRUE(SaveData::Instance->RemoveAds);
  EXPECT_EQ(SaveData::Instance->Level, 16);
  EXPECT_EQ(GameObject::Find("UnlockAllContent"), nullptr);  // taken, the offer goes
}

#ifdef RACER_BINARY
// The summary of a headless run, without its wall-clock figure.
Json RunBinary(const std::filesystem::path& dataDir, const std::string& extra) {
  // The player agreed to analytics on an earlier start.
  std::ofstream(dataDir / "settings.json") << R"({"IsFirsttime": 1})";
  std::filesystem::path summary = dataDir / "summary.json";
  std::string command = std::string("\"") + RACER_BINARY +
                        "\" --headless --scene Endless --seed 7 --data-dir \"" + dataDir.string() +
                        "\" --summary \"" + summary.string() + "\" " + extra + " > /dev/null 2>&1";
  EXPECT_EQ(std::system(command.c_str()), 0) << command;
  std::ifstream in(summary);
  Json j = Json::parse(in, nullptr, false);
  if (j.is_object()) j.erase("wallSeconds");
  return j;
}

std::vector<Json> AnalyticsLines(const std::filesystem::path& dataDir) {
  std::vector<Json> out;
  std::ifstream in(dataDir / "analytics.jsonl");
  for (std::string line; std::getline(in, line);)
    if (!line.empty()) out.push_back(Json::parse(line));
  return out;
}

TEST(EndlessHeadless, AutopilotRunEndsPaysOnceAndRepeatsExactly) {
  testing_support::TempDir a, b, scriptDir;
  // From 20 s on, "LEFT" is tapped ten times a second over the autopilot's own taps: the car
  // stays in the left lane, meets its traffic and misses the checkpoints, so the run ends
  // however well the autopilot drives.
  std::filesystem::path script = scriptDir.path() / "pinned.txt";
  {
    std::ofstream out(script);
    out << "20 button-down LEFT\n+0.05 button-up LEFT\n";
    for (int i = 0; i < 2200; ++i) out << "+0.05 button-down LEFT\n+0.05 button-up LEFT\n";
  }
  std::string extra = "--autopilot --seconds 240 --input \"" + script.string() + "\"";
  Json first = RunBinary(a.path(), extra);
  Json second = RunBinary(b.path(), extra);
  ASSERT_TRUE(first.is_object());
  EXPECT_EQ(first, second);
  const Json& e = first["endless"];
  EXPECT_EQ(e["state"], "END");
  EXPECT_EQ(first["coins"], e["coinsCollected"]);  // a fresh balance rose by the run's coins
  EXPECT_GT(e["distance"].get<double>(), 500);
  int started = 0, failed = 0;
  std::string value;
  for (const Json& line : AnalyticsLines(a.path())) {
    started += line["event"] == "endless_mode_started";
    if (line["event"] == "endless_mode_failed") {
      ++failed;
      value = line["value"];
    }
  }
  EXPECT_EQ(started, 1);
  EXPECT_EQ(failed, 1);
  EXPECT_EQ(value, "StayTime " +
                       std::to_string(static_cast<int>(e["secondsPlayed"].get<double>())) +
                       " Seconds");
}

TEST(EndlessHeadless, ScriptedTouchRunRepeatsExactly) {
  testing_support::TempDir a, b, scriptDir;
  std::filesystem::path script = scriptDir.path() / "input.txt";
  std::ofstream(script)
      << "0.5 click RIGHT\n+0.8 click RIGHT\n+1.5 click LEFT\n+1 click PauseGame\n"
         "+0.5 click ResumeGame\n+2 click LEFT\n+0.3 click LEFT\n";
  std::string extra = "--seconds 12 --input \"" + script.string() + "\"";
  Json first = RunBinary(a.path(), extra);
  Json second = RunBinary(b.path(), extra);
  ASSERT_TRUE(first.is_object());
  EXPECT_EQ(first, second);
  EXPECT_GT(first["endless"]["distance"].get<double>(), 100);
}
#endif

}  // namespace
