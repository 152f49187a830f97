// The race scene as the game builds it: it opens the game on its own, each track scene of
// the car menu races its circuit, the player's car is the stored one, the grid waits for GO,
// the laps count through the checkpoints, a finished car stops, a flipped one is put back on
// the racing line.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "app/scenes/car_menu_scene.h"
#include "app/scenes/garage_cars.h"
#include "kits/vehicle/mobile_controls.h"
#include "kits/vehicle/player_car_input.h"
#include "kits/vehicle/vehicle_recovery.h"
#include "platform/ads.h"
#include "platform/analytics.h"
#include "platform/input.h"
#include "platform/physics.h"
#include "platform/render.h"
#include "platform/settings.h"
#include "platform/storage.h"
#include "platform/ui_widgets.h"
#include "race/race_scene_fixture.h"
#include "race/track_builder.h"
#include "shell/kbr_save_load.h"

namespace {

using namespace engine;
using race_test::RaceSceneTest;
using racing::RaceState;

// Which circuit the scene placed (the track template's number), or 0.
int CircuitPlaced() {
  TrackData* data = FindObjectOfType<TrackData>();
  if (!data) return 0;
  for (int n = 1; n <= track_builder::kTrackCount; ++n)
    if (data->gameObject().name == "Track" + std::to_string(n) + "(Clone)") return n;
  return 0;
}

TEST_F(RaceSceneTest, OpensTheGameOnItsOwn) {
  AgreeToAnalytics();
  StartScene("GamePlay");
  Steps(100);  // the banner takes a moment to load
  EXPECT_TRUE(GameManager::Instance().Initialized);
  ASSERT_TRUE(SaveData::Instance);
  EXPECT_TRUE(Storage::ReadFile(Kbr_SaveLoad::GetSavePath())) << "the progress record was loaded";
  EXPECT_EQ(log_.Count(LogLevel::Error), 0);
  EXPECT_EQ(CircuitPlaced(), 1);
  EXPECT_EQ(GameManager::Instance().CurrentTrack, 1);
  EXPECT_FALSE(Ads().VisibleBanners().empty()) << "the banner comes back after the refresh";
  std::vector<std::string> names;
  for (const auto& e : engine().GetService<AnalyticsService>().events()) names.push_back(e.name);
  EXPECT_NE(std::find(names.begin(), names.end(), "career_mode_level_1_started"), names.end());
  // On grid slot 1, held until GO.
  TrackData* data = FindObjectOfType<TrackData>();
  Vector3 slot = data->SpawnPointContainer->GetChild(0)->position();
  EXPECT_LT(Vector3::Distance(Car().transform().position(), slot), 0.5f);
  EXPECT_LT(Car().GetComponent<Rigidbody>()->velocity().magnitude(), 0.1f);
  EXPECT_EQ(Race()->state(), RaceState::StartingGrid);
  EXPECT_FALSE(Controller().canControl);
  ToTheStart();
  EXPECT_NEAR(engine().time().time, Race()->startDelay, 0.1);
  EXPECT_TRUE(Controller().canControl);
}

TEST(RaceSceneCatalogueTest, EveryScenesValueHasItsIndexInTheCatalogue) {
  SceneCatalogue catalogue;
  content::RegisterScenes(catalogue);
  for (Scenes s : {Scenes::SplashScreen, Scenes::MainMenu, Scenes::LevelSelection,
                   Scenes::PlayerSelection, Scenes::GamePlay, Scenes::Missions})
    EXPECT_EQ(catalogue.IndexOf(SceneName(s)), static_cast<int>(s)) << SceneName(s);
}

// The car menu's sixteen tracks are the race scene under their own names; started on its
// own, each races its own circuit.
TEST_F(RaceSceneTest, EachTrackSceneRacesItsCircuit) {
  for (int i = 0; i < content::kCarMenuTracks; ++i) {
    RestartGame();
    StartScene(content::TrackSceneName(i));
    EXPECT_EQ(CircuitPlaced(), content::TrackNumberOf(i)) << content::TrackSceneName(i);
    EXPECT_EQ(GameManager::Instance().CurrentLevel, i + 1);
  }
  // Reached from the menus, the number the menu set is raced, whatever scene name it has.
  RestartGame();
  EnsureGameInitialized();
  GameManager::Instance().CurrentTrack = 4;
  StartScene("Track01");
  EXPECT_EQ(CircuitPlaced(), 4);
}

TEST_F(RaceSceneTest, DrivesTheStoredCarInItsPaint) {
  const auto& cars = content::GarageCars();
  struct Case {
    const char* stored;  // "PlayerVehicle", or none
    int paint;           // a bought paint, or -1
    int car;
  };
  for (Case c : {Case{nullptr, -1, 0}, Case{"Car_Nova", -1, 4}, Case{"Car_Raptor", 2, 5},
                 Case{"Car_Unknown", -1, 0}}) {
    RestartGame();
    if (c.stored) PlayerPrefs::SetString("PlayerVehicle", c.stored);
    if (c.paint >= 0) PlayerPrefs::SetInt(std::string(cars[c.car].name) + "Paint", c.paint);
    StartScene();
    EXPECT_EQ(Race()->carName, cars[c.car].name) << (c.stored ? c.stored : "none");
    Transform* body = Car().transform().Find("Visual/Body");
    ASSERT_TRUE(body);
    Color expected = c.paint >= 0 ? content::PaintChoices()[c.paint] : cars[c.car].body;
    EXPECT_EQ(body->GetComponent<MeshRenderer>()->material->color, expected);
    EXPECT_EQ(Car().GetComponent<vehicle::CarController>()->tuning.topSpeed,
              vehicle::VehicleTuning::FromStats(cars[c.car].speed, cars[c.car].acceleration,
                                                cars[c.car].handling, cars[c.car].braking)
                  .topSpeed);
  }
}

// The player's own controls reach the car once GO has been given: a key, an on-screen pedal.
TEST_F(RaceSceneTest, ThePlayersControlsDriveTheCarAfterGo) {
  struct Case {
    const char* what;
    KeyCode key;
    const char* button;
    bool moves;
  };
  for (Case c :
       {Case{"Up arrow", KeyCode::UpArrow, nullptr, true}, Case{"W", KeyCode::W, nullptr, true},
        Case{"the GAS pedal", KeyCode::None, "GAS", true},
        Case{"nothing", KeyCode::None, nullptr, false}}) {
    RestartGame();
    StartScene();
    InputState& input = engine().input();
    if (c.key != KeyCode::None) input.QueueKey(c.key, true);
    if (c.button) input.QueueButton(c.button, true);
    Seconds(2);
    EXPECT_LT(Controller().speedKmh(), 1) << c.what << ": held before GO";
    ToTheStart();
    Seconds(3);
    if (c.moves) {
      EXPECT_GT(Controller().speedKmh(), 30) << c.what;
    } else {
      EXPECT_LT(Controller().speedKmh(), 1) << c.what;
    }
  }
}

// The on-screen controls of the chosen type, wired to the player's car.
TEST_F(RaceSceneTest, ShowsTheOnScreenControlsOfTheChosenType) {
  struct Case {
    int controlIndex;
    bool arrows, wheel;
  };
  for (Case c : {Case{0, true, false}, Case{1, false, false}, Case{2, false, true}}) {
    RestartGame();
    LoadFresh();
    SaveData::Instance->CarControlIndex = c.controlIndex;
    Kbr_SaveLoad::SaveProgress();
    RestartGame();
    StartScene();
    Steps(2);
    auto* controls = FindObjectOfType<vehicle::MobileControls>();
    ASSERT_TRUE(controls);
    EXPECT_TRUE(controls->pedals->activeInHierarchy()) << c.controlIndex;
    EXPECT_EQ(controls->arrows->activeInHierarchy(), c.arrows) << c.controlIndex;
    EXPECT_EQ(controls->wheel->activeInHierarchy(), c.wheel) << c.controlIndex;
    auto* hands = Car().GetComponent<vehicle::PlayerCarInput>();
    EXPECT_EQ(controls->input.get(), hands) << "the controls steer the player's car";
    EXPECT_EQ(hands->steeringWheel.get(), controls->wheel->GetComponent<RectTransform>());
  }
}

// The car is carried round the track (its body moved step by step, as if driven), so that
// only the race manager's counting is tested.
class LapCountingTest : public RaceSceneTest {
 protected:
  void SetUp() override {
    PlayerPrefs::SetInt("Laps", 2);
    StartScene();
    ToTheStart();
    Car().GetComponent<Rigidbody>()->isKinematic = true;
    Car().GetComponent<vehicle::VehicleRecovery>()->SetEnabled(false);
    at_ = Race()->racingLine().Project(Car().transform().position()).distance;
  }
  // Along the racing line by `metres` (backwards when negative) at 30 m/s, `lateral` metres
  // to its right.
  void Carry(float metres, float lateral = 0) {
    const vehicle::RacingLine& line = Race()->racingLine();
    int steps = static_cast<int>(std::ceil(std::fabs(metres) / 0.6f));
    for (int i = 1; i <= steps; ++i) {
      float d = at_ + metres * i / steps;
      Vector3 dir = line.DirectionAt(d);
      Vector3 right{dir.z, 0, -dir.x};
      Car().transform().SetPosition(line.PointAt(d) + right * lateral);
      Car().transform().SetRotation(Quaternion::LookRotation(dir));
      Steps(1);
    }
    at_ += metres;
  }
  // Metres along the line from the car to the next start line ahead.
  float ToTheLine() {
    Transform* line =
        Race()->checkpointContainer->GetChild(Race()->checkpointContainer->childCount() - 1);
    float d = Race()->racingLine().Project(line->position()).distance;
    return Race()->racingLine().Wrap(d - at_);
  }
  float Loop() { return Race()->racingLine().length(); }
  float at_ = 0;
};

TEST_F(LapCountingTest, ALapIsEveryCheckpointInOrderThenTheLine) {
  const racing::RacerStats& s = Race()->playerStats();
  // From the grid over the line (the lap has not started: no lap), round to just short of it.
  float first = ToTheLine();
  Carry(first + 5);
  EXPECT_EQ(s.lapsDone, 0);
  Carry(Loop() - 10);
  EXPECT_EQ(s.lapsDone, 0) << "short of the line";
  // Back and forth over the line: the lap counts once.
  Carry(10);
  EXPECT_EQ(s.lapsDone, 1);
  Carry(-15);
  Carry(15);
  EXPECT_EQ(s.lapsDone, 1) << "reversing over the line makes no lap";
  // Round again, but wide of the third checkpoint (beyond the barriers): the line makes no lap.
  Transform* third = Race()->checkpointContainer->GetChild(2);
  float third_at = Race()->racingLine().Project(third->position()).distance;
  Carry(Race()->racingLine().Wrap(third_at - at_) - 20);
  Carry(40, 40);
  Carry(ToTheLine() + 5);
  EXPECT_EQ(s.lapsDone, 1) << "a checkpoint was cut";
  EXPECT_EQ(s.nextCheckpoint, 2);
  EXPECT_EQ(Race()->state(), RaceState::Racing);
  // The lap time: 30 m/s over one loop from the line, give or take the sampling.
  ASSERT_EQ(s.lapTimes.size(), 1u);
  EXPECT_NEAR(s.lapTimes[0], (first + Loop()) / 30.0f, 0.1f);
}

TEST_F(LapCountingTest, TheLastLapFinishesTheRaceAndTakesTheControls) {
  Carry(ToTheLine() + Loop() + 2);
  ASSERT_EQ(Race()->playerStats().lapsDone, 1);
  Carry(Loop());
  const racing::RacerStats& s = Race()->playerStats();
  EXPECT_EQ(s.lapsDone, 2);
  EXPECT_TRUE(s.finished);
  EXPECT_EQ(Race()->state(), RaceState::Complete);
  EXPECT_NEAR(s.finishTime, s.lapTimes[0] + s.lapTimes[1], 1e-3);
  EXPECT_FLOAT_EQ(s.bestLap, std::min(s.lapTimes[0], s.lapTimes[1]));
  EXPECT_FALSE(Controller().canControl);
}

}  // namespace
