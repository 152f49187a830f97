/*
 * Sets the race scene up in one pass from Start: sky, track, steering, banner, then the analytics
 * event. GameManager's CurrentTrack is the shared state behind it: CheckedTrack may reset it and
 * SetTrack may draw a new one, so the event goes last and names the track actually placed. The
 * track prefab's TrackData supplies what the race manager and the minimap camera need.
 */
#include "race/game_play_manager.h"

#include <string>

#include "kits/racing/race_manager.h"
#include "kits/vehicle/car_controller.h"
#include "kits/vehicle/chase_camera.h"
#include "kits/vehicle/vehicle_settings.h"
#include "platform/log.h"
#include "platform/random.h"
#include "platform/settings.h"
#include "shell/analytics_bridge.h"
#include "shell/game_manager.h"
#include "shell/kbr_ads_manager.h"
#include "shell/race_settings.h"
#include "shell/save_data.h"
#include "tournament/tournament_manager.h"

using namespace engine;

namespace {

// Gives null when the race manager, its player or the controller is missing, so callers need a
// single test.
vehicle::CarController* PlayerController(const Ref<racing::RaceManager>& race) {
  if (!race || !race->player) return nullptr;
  return race->player->GetComponent<vehicle::CarController>();
}

void Activate(const Ref<Transform>& container) {
  if (container) container->gameObject().SetActive(true);
}

}  // namespace

void GamePlayManager::Awake() {
  // SetCarControls reads the progress record: it must be there when the race scene opens
  // the game.
  EnsureGameInitialized();
}

void GamePlayManager::Start() {
  if (auto* controller = PlayerController(RaceMangerObj)) controller->SetEnabled(true);
  SetSkyBoxes();
  SetTrack();
  SetCarControls();
  Kbr_AdsManager::HideBanner();
  Kbr_AdsManager::ShowBanner(0);
  SendStartedEvent();
}

// Track numbers start at 1, list indexes at 0. With five entries, 7 is logged and becomes 1, and
// it is written back so that later readers agree. The sky list is checked first, so outside
// tournament mode its length limits the track number too.
int GamePlayManager::CheckedTrack(size_t count, const char* what) {
  GameManager& gm = GameManager::Instance();
  if (gm.CurrentTrack >= 1 && gm.CurrentTrack <= static_cast<int>(count)) return gm.CurrentTrack;
  Debug::LogError("Track number " + std::to_string(gm.CurrentTrack) + " has no " + what +
                  " (1 to " + std::to_string(count) + "): the race runs track 1");
  gm.CurrentTrack = 1;
  return 1;
}

void GamePlayManager::SetSkyBoxes() {
  if (skyboxes.empty()) {
    Debug::LogError("The race scene has no skies");
    return;
  }
  const MaterialRef& sky = skyboxes[CheckedTrack(skyboxes.size(), "sky") - 1];
  if (!sky) return;
  RenderSettings& render = RenderSettings::Current();
  render.skybox = sky->name;
  render.skyColor = sky->color;
}

void GamePlayManager::SetTrack() {
  GameManager& gm = GameManager::Instance();
  // Drawn before CheckedTrack runs, so a number beyond the list is still caught before it is used
  // as an index.
  if (gm.Mode == GameManager::SelectedMode::TournamentMode) gm.CurrentTrack = Random::Range(1, 5);
  if (Tracks.empty()) {
    Debug::LogError("The race scene has no tracks");
    return;
  }
  int number = CheckedTrack(Tracks.size(), "track");

  // The track brings its own sky; the scene's sky stays what SetSkyBoxes made it.
  RenderSettings& render = RenderSettings::Current();
  // Copies, not references: they must keep the values from before Instantiate so that these can be
  // put back after it.
  const std::string skybox = render.skybox;
  const Color skyColor = render.skyColor;
  GameObject& placed = Instantiate(Tracks[number - 1]);
  render.skybox = skybox;
  render.skyColor = skyColor;
  track_ = &placed;
  trackData_ = placed.GetComponent<TrackData>();
  TrackData* data = trackData_.get();
  // All that follows reads TrackData. Without it the race manager and the cameras keep what the
  // scene gave them.
  if (!data) {
    Debug::LogError("Track " + std::to_string(number) + " has no TrackData");
    return;
  }

  if (MiniMapCam && data->MiniMapTransform) {
    MiniMapCam->transform().SetRotation(data->MiniMapTransform->rotation());
    MiniMapCam->transform().SetPosition(data->MiniMapTransform->position());
  }
  if (racing::RaceManager* race = RaceMangerObj.get()) {
    // An unset container is handed over as it is, and Activate skips it.
    race->pathContainer = data->TrackPath;
    Activate(data->TrackPath);
    race->spawnPointContainer = data->SpawnPointContainer;
    Activate(data->SpawnPointContainer);
    race->checkpointContainer = data->CheckPointContainer;
    Activate(data->CheckPointContainer);
    race->triggerContainer = data->trackTriggerPoints;
    race->targetLapTime = data->targetLapTime;
    race->customPace = data->aiPace;
  }
  // Outside the block above, so the trigger points come on even without a race manager.
  Activate(data->trackTriggerPoints);
  if (chaseCam && RaceMangerObj && RaceMangerObj->player)
    chaseCam->SetTarget(RaceMangerObj->player.get());
}

void GamePlayManager::SetCarControls() {
  if (!SaveData::Instance) return;
  // A reference into the shared vehicle settings: the assignments below change them for every
  // reader. An index other than 0, 1 or 2 leaves the type as it was.
  vehicle::MobileControllerType& type = vehicle::VehicleSettings::Instance().mobileControllerType;
  switch (SaveData::Instance->CarControlIndex) {
    case 0:
      type = vehicle::MobileControllerType::TouchScreen;
      break;
    case 1:
      type = vehicle::MobileControllerType::Tilt;
      break;
    case 2:
      type = vehicle::MobileControllerType::SteeringWheel;
      break;
    default:
      break;
  }
}

void GamePlayManager::ActiveCarControls() {
  // Start enables the controller component; this sets its separate canControl flag.
  if (auto* controller = PlayerController(RaceMangerObj)) controller->canControl = true;
}

// Builds names such as "career_mode_level_3_started" or "tournament_2_started". Endless mode, or a
// tournament without its manager, leaves the name empty and sends nothing.
void GamePlayManager::SendStartedEvent() {
  const GameManager& gm = GameManager::Instance();
  std::string name;
  switch (gm.Mode) {
    case GameManager::SelectedMode::TournamentMode:
      // Without a tournament manager there is no tournament to report.
      if (TournamentManager* t = TournamentManager::Instance())
        name = "tournament_" + std::to_string(t->SelectedTournamentIndex()) + "_started";
      break;
    case GameManager::SelectedMode::FreeMode:
      // A race type never chosen is the one the menu shows and the race runs: the default.
      name = "free_mode_rt_" +
             PlayerPrefs::GetString(RaceSettings::kRaceType, RaceSettings().RaceType) + "_track_" +
             std::to_string(gm.CurrentTrack) + "_started";
      break;
    case GameManager::SelectedMode::CareerMode:
      name = "career_mode_level_" + std::to_string(gm.CurrentLevel) + "_started";
      break;
    case GameManager::SelectedMode::EndlessMode:
      break;
  }
  if (!name.empty()) AnalyticsBridge::Event(name, name, "started");
}
