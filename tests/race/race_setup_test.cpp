// The race scene's set-up on small stand-in tracks: which track and sky it picks for each
// mode, what it hands the race manager, the cameras it aims, the steering choice, and the
// "started" event; a track number that names no track is refused and track 1 raced.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "kits/racing/race_manager.h"
#include "kits/vehicle/car_controller.h"
#include "kits/vehicle/car_factory.h"
#include "kits/vehicle/chase_camera.h"
#include "kits/vehicle/vehicle_settings.h"
#include "platform/analytics.h"
#include "platform/render.h"
#include "platform/settings.h"
#include "race/game_play_manager.h"
#include "shell/shell_fixture.h"
#include "tournament/tournament_manager.h"

namespace {

using namespace engine;
using Mode = GameManager::SelectedMode;
using vehicle::MobileControllerType;

// Sizes the track and sky lists and bounds the searches. The value 4 is also written out in the
// expected refusal text ("1 to 4") and in the range and count the draw test expects, so a change
// here must be made there too.
constexpr int kTracks = 4;

// Track n: its containers stored inactive, each holding something, n * 1000 m east; its
// builder sets the scene's sky to its own, as the real builder does.
Prefab StandInTrack(int n) {
  // The builder runs when the prefab is instantiated, after this function has returned, so `n` is
  // captured by value.
  return Prefab{
      "StandIn" + std::to_string(n), [n](GameObject& root) {
        auto& data = root.AddComponent<TrackData>();
        const Vector3 at{1000.0f * n, 0, 0};
        auto container = [&](const std::string& name, int children) -> Transform* {
          GameObject& c = GameObject::Create(name);
          c.transform().SetParent(&root.transform(), false);
          for (int i = 0; i < children; ++i) {
            GameObject& child = GameObject::Create(name + std::to_string(i));
            child.transform().SetParent(&c.transform(), false);
            // Spreads the children over a full turn (6.2832 is two pi) on a circle of 50 m radius.
            // Child 0 lies at angle 0, so the first spawn point of track 3 is (3000, 0, 50) and
            // its second (3000, 0, -50). The product is a float before the division, so no angle
            // is cut to a whole number.
            float a = 6.2832f * i / children;
            child.transform().SetLocalPosition(at + Vector3{50 * std::sin(a), 0, 50 * std::cos(a)});
          }
          // Switched off so that the later activeInHierarchy checks prove the set-up switched the
          // containers on.
          c.SetActive(false);
          return &c.transform();
        };
        data.SpawnPointContainer = container("SpawnPoints", 2);
        data.trackTriggerPoints = container("TriggerPoints", 1);
        data.CheckPointContainer = container("CheckPoints", 3);
        data.TrackPath = container("TrackPath", 12);
        GameObject& pose = GameObject::Create("MiniMapPose");
        pose.transform().SetParent(&root.transform(), false);
        pose.transform().SetLocalPosition(at + Vector3{0, 400, 0});
        // A pitch of 90 degrees looks straight down whatever the yaw, so the 10 degrees per track
        // show in the up vector and not in forward.
        pose.transform().SetLocalRotation(Quaternion::Euler(90, 10.0f * n, 0));
        data.MiniMapTransform = &pose.transform();
        // Written while the track is being built, so a set-up that chose its sky before placing
        // the track would end with this one and fail the sky checks.
        RenderSettings::Current().skybox = "TrackOwnSky" + std::to_string(n);
      }};
}

// Tests put the mode, track number and stored choices in place first, then call StartRace, then
// read what the set-up did through the references below.
class RaceSetupTest : public shell_testing::ShellTest {
 protected:
  // The scene as the race scene wires it, on the stand-in tracks; the player's car is made
  // with its controller switched off, for the set-up to switch on.
  void StartRace() {
    engine().catalogue().Add("Race", [this] {
      GameObject& cam = GameObject::Create("Main Camera");
      cam.tag = "MainCamera";
      cam.AddComponent<Camera>();
      chase = &cam.AddComponent<vehicle::ChaseCamera>();
      miniMap = &GameObject::Create("MiniMapCamera");
      GameObject& setupObject = GameObject::Create("GamePlayManager");
      setup = &setupObject.AddComponent<GamePlayManager>();
      GameObject& raceObject = GameObject::Create("RaceManager");
      race = &raceObject.AddComponent<racing::RaceManager>();
      // The race manager supplies the pose, so where the car stands shows which spawn points it
      // was given.
      race->makePlayerCar = [](const vehicle::Pose& pose) -> GameObject& {
        vehicle::CarBuild b;
        b.player = true;
        b.pose = pose;
        GameObject& car = vehicle::BuildCar(b);
        car.GetComponent<vehicle::CarController>()->SetEnabled(false);
        return car;
      };
      setup->MiniMapCam = miniMap;
      setup->chaseCam = chase;
      setup->RaceMangerObj = race;
      // Both lists are filled in step, so track n and its sky sit at index n - 1.
      for (int n = 1; n <= kTracks; ++n) {
        setup->Tracks.push_back(StandInTrack(n));
        setup->skyboxes.push_back(
            MakeMaterial("Sky" + std::to_string(n), {0.1f * n, 0.5f, 0.9f, 1}));
      }
    });
    // A failed ASSERT leaves this helper but not the test that called it, which would carry on
    // with references from no new scene.
    ASSERT_TRUE(engine().StartScene("Race"));
    Frames(2);
  }
  // Which stand-in was placed: 1..4, or 0.
  int TrackPlaced() const {
    GameObject* t = setup->track();
    if (!t) return 0;
    // An instantiated prefab carries "(Clone)" after its name, so the comparison has to include
    // it.
    for (int n = 1; n <= kTracks; ++n)
      if (t->name == "StandIn" + std::to_string(n) + "(Clone)") return n;
    return 0;
  }
  std::vector<std::string> Started() {
    std::vector<std::string> out;
    // Joins name and value into one string, for example "tournament_1_started=started". Callers
    // compare the whole list, so a duplicate or an extra start event fails as well.
    for (const AnalyticsEvent& e : engine().GetService<AnalyticsService>().events())
      if (e.name.find("_started") != std::string::npos) out.push_back(e.name + "=" + e.value);
    return out;
  }

  // Filled by the scene builder in StartRace; each new start points them at that scene's objects.
  Ref<vehicle::ChaseCamera> chase;
  Ref<GameObject> miniMap;
  Ref<GamePlayManager> setup;
  Ref<racing::RaceManager> race;
};

TEST_F(RaceSetupTest, EachModePicksItsTrackAndSkyAndSendsItsEvent) {
  struct Case {
    std::string name;
    Mode mode;
    int currentTrack;
    int level = 0;
    const char* raceType = nullptr;  // stored "RaceType", or none
    int tournament = 0;
    std::string event;  // "" for none
    int sky;            // the sky shown: the number before any draw
  };
  // The numbers in a row differ where they could be confused: the career row races track 2 at
  // level 5, and its event must carry the 5.
  const std::vector<Case> cases = {
      {"free Circuit on track 3", Mode::FreeMode, 3, 0, "Circuit", 0,
       "free_mode_rt_Circuit_track_3_started=started", 3},
      {"free Drift on track 1", Mode::FreeMode, 1, 0, "Drift", 0,
       "free_mode_rt_Drift_track_1_started=started", 1},
      {"free, no race type chosen: the default", Mode::FreeMode, 2, 0, nullptr, 0,
       "free_mode_rt_Circuit_track_2_started=started", 2},
      {"career level 5", Mode::CareerMode, 2, 5, nullptr, 0, "career_mode_level_5_started=started",
       2},
      {"tournament 1", Mode::TournamentMode, 4, 0, nullptr, 1, "tournament_1_started=started", 4},
      {"endless sends nothing", Mode::EndlessMode, 4, 0, nullptr, 0, "", 4},
  };
  for (const Case& c : cases) {
    RestartGame();
    // The endless row agrees too, so its empty event list cannot be put down to a missing
    // agreement.
    AgreeToAnalytics();
    // Keeps the Drift of one row from reaching the next, which stores no race type and expects the
    // default Circuit.
    PlayerPrefs::DeleteKey("RaceType");
    if (c.raceType) PlayerPrefs::SetString("RaceType", c.raceType);
    GameManager& gm = GameManager::Instance();
    gm.Mode = c.mode;
    gm.CurrentTrack = c.currentTrack;
    gm.CurrentLevel = c.level;
    if (c.mode == Mode::TournamentMode) {
      GameObject& t = GameObject::Create("TournamentManager");
      t.AddComponent<TournamentManager>().selectedTournamentIndex = c.tournament;
    }
    StartRace();
    if (c.event.empty()) {
      EXPECT_TRUE(Started().empty()) << c.name;
    } else {
      EXPECT_EQ(Started(), std::vector<std::string>{c.event}) << c.name;
    }
    // Read again after the start, because a tournament replaces the number with a drawn one. That
    // row can therefore check just the range here, and that the placed track matches, while its
    // sky must still be Sky4 from the number set beforehand.
    int raced = GameManager::Instance().CurrentTrack;
    ASSERT_GE(raced, 1) << c.name;
    ASSERT_LE(raced, kTracks) << c.name;
    if (c.mode != Mode::TournamentMode) {
      EXPECT_EQ(raced, c.currentTrack) << c.name;
    }
    EXPECT_EQ(TrackPlaced(), raced) << c.name;
    // The scene's sky is the set-up's, not the one the track brought.
    EXPECT_EQ(RenderSettings::Current().skybox, "Sky" + std::to_string(c.sky)) << c.name;

    TrackData* data = setup->trackData();
    ASSERT_TRUE(data) << c.name;
    for (const Ref<Transform>& box : {data->SpawnPointContainer, data->trackTriggerPoints,
                                      data->CheckPointContainer, data->TrackPath})
      EXPECT_TRUE(box->gameObject().activeInHierarchy()) << c.name << ": " << box->name();
    EXPECT_EQ(race->pathContainer, data->TrackPath) << c.name;
    EXPECT_EQ(race->spawnPointContainer, data->SpawnPointContainer) << c.name;
    EXPECT_EQ(race->checkpointContainer, data->CheckPointContainer) << c.name;
    EXPECT_EQ(miniMap->transform().position(), data->MiniMapTransform->position()) << c.name;
    EXPECT_LT(Vector3::Angle(miniMap->transform().forward(), data->MiniMapTransform->forward()),
              0.01f)
        << c.name;
    EXPECT_LT(Vector3::Angle(miniMap->transform().up(), data->MiniMapTransform->up()), 0.01f)
        << c.name;
    ASSERT_TRUE(race->player) << c.name;
    EXPECT_EQ(chase->target(), race->player.get()) << c.name;
    // The factory above switched the controller off, so finding it on shows the set-up's work.
    EXPECT_TRUE(race->player->GetComponent<vehicle::CarController>()->enabled()) << c.name;
    // The race took the track: the car stands on the stand-in's first spawn point.
    Vector3 slot = data->SpawnPointContainer->GetChild(0)->position();
    // One metre leaves room for settling, yet the other spawn point is 100 m away and the next
    // track 1000 m.
    EXPECT_LT(Vector3::Distance(race->player->transform().position(), slot), 1.0f) << c.name;
  }
}

TEST_F(RaceSetupTest, ATournamentRaceDrawsItsTrackFromOneToFour) {
  std::set<int> drawn;
  // Fixed seeds give the same draws on each run. With four equally likely tracks, 24 draws would
  // miss one about 0.4% of the time.
  for (uint64_t seed = 1; seed <= 24; ++seed) {
    Restart(seed);
    ResetProcess();
    GameManager::Instance().Mode = Mode::TournamentMode;
    // If no draw took place, each round would race track 2 and the set would hold one number
    // instead of four.
    GameManager::Instance().CurrentTrack = 2;
    StartRace();
    int raced = GameManager::Instance().CurrentTrack;
    EXPECT_TRUE(raced >= 1 && raced <= 4) << raced;
    EXPECT_EQ(TrackPlaced(), raced);
    drawn.insert(raced);
  }
  EXPECT_EQ(drawn.size(), 4u) << "every track is drawn now and then";
}

TEST_F(RaceSetupTest, TheStoredControlIndexPicksTheSteeringAndOtherValuesLeaveIt) {
  struct Case {
    int index;
    MobileControllerType before, after;
  };
  // In the first three rows the type before differs from the one expected, so the change is
  // visible. Index 3 is tried from two types, to tell leaving the setting alone from falling back
  // to a fixed one.
  for (Case c : {Case{0, MobileControllerType::Tilt, MobileControllerType::TouchScreen},
                 Case{1, MobileControllerType::TouchScreen, MobileControllerType::Tilt},
                 Case{2, MobileControllerType::TouchScreen, MobileControllerType::SteeringWheel},
                 Case{3, MobileControllerType::Tilt, MobileControllerType::Tilt},
                 Case{3, MobileControllerType::SteeringWheel, MobileControllerType::SteeringWheel},
                 Case{-1, MobileControllerType::Tilt, MobileControllerType::Tilt}}) {
    RestartGame();
    LoadFresh();
    SaveData::Instance->CarControlIndex = c.index;
    Kbr_SaveLoad::SaveProgress();
    // The second restart comes after the save, so the race has to take the index from the stored
    // progress and not from the object changed above.
    RestartGame();
    GameManager::Instance().CurrentTrack = 1;
    // Set after the restart and before the race, so that it is the value the set-up finds.
    vehicle::VehicleSettings::Instance().mobileControllerType = c.before;
    StartRace();
    EXPECT_EQ(vehicle::VehicleSettings::Instance().mobileControllerType, c.after) << c.index;
  }
}

// The number comes from the menus; one that names no track (a free race never given one,
// a stray value) is refused with an error, and the race runs track 1 under its number.
TEST_F(RaceSetupTest, ATrackNumberOutsideTheTracksIsRefusedAndTrackOneRaced) {
  // 0 and 5 are the nearest numbers outside 1 to 4; -1 and 99 lie further out.
  for (int bad : {0, -1, 5, 99}) {
    RestartGame();
    AgreeToAnalytics();
    // A new capture for each number starts its count at zero, so exactly one error must come from
    // this start.
    engine::LogCapture log;
    PlayerPrefs::DeleteKey("RaceType");
    GameManager::Instance().Mode = Mode::FreeMode;
    GameManager::Instance().CurrentTrack = bad;
    StartRace();
    EXPECT_EQ(log.Count(LogLevel::Error), 1) << bad;
    EXPECT_TRUE(log.Contains(
        "Track number " + std::to_string(bad) + " has no sky (1 to 4): the race runs track 1",
        LogLevel::Error))
        << bad;
    EXPECT_EQ(GameManager::Instance().CurrentTrack, 1) << bad;
    EXPECT_EQ(TrackPlaced(), 1) << bad;
    EXPECT_EQ(RenderSettings::Current().skybox, "Sky1") << bad;
    // The event must name the track raced, not the number refused, and Circuit because no race
    // type is stored.
    EXPECT_EQ(Started(), std::vector<std::string>{"free_mode_rt_Circuit_track_1_started=started"})
        << bad;
  }
}

TEST_F(RaceSetupTest, ActiveCarControlsLetsThePlayerDrive) {
  GameManager::Instance().CurrentTrack = 1;
  StartRace();
  auto* controller = race->player->GetComponent<vehicle::CarController>();
  // An enabled controller still does not obey the player until canControl is set. The check is
  // fatal because, were it already true, the one after the call would prove nothing.
  ASSERT_FALSE(controller->canControl) << "not before the start";
  setup->ActiveCarControls();
  EXPECT_TRUE(controller->canControl);
}

}  // namespace
