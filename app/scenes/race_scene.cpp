// The "GamePlay" scene: the race on one of the four circuits.
#include "app/scenes/race_scene.h"

#include <string>

#include "app/scenes/car_menu_scene.h"
#include "app/scenes/garage_cars.h"
#include "app/scenes/race_cars.h"
#include "app/scenes/race_display_layout.h"
#include "app/scenes/race_minimap.h"
#include "app/scenes/race_rewards.h"
#include "app/scenes/race_rivals.h"
#include "app/scenes/services_object.h"
#include "app/scenes/tournament_race_screens.h"
#include "kits/racing/race_display.h"
#include "kits/racing/race_manager.h"
#include "kits/vehicle/chase_camera.h"
#include "kits/vehicle/mobile_controls.h"
#include "kits/vehicle/player_car_input.h"
#include "platform/audio.h"
#include "platform/engine.h"
#include "platform/render.h"
#include "platform/run_summary.h"
#include "platform/scene_manager.h"
#include "platform/settings.h"
#include "platform/storage.h"
#include "platform/ui_widgets.h"
#include "race/game_play_manager.h"
#include "race/minimap_camera.h"
#include "race/minimap_panel.h"
#include "race/track_builder.h"
#include "shell/game_manager.h"
#include "shell/race_settings.h"
#include "shell/save_data.h"
#include "tournament/tournament_race_flow.h"
#include "track/track_description.h"

using namespace engine;

namespace content {

namespace {

// The sky of track `number` as its file names it; a plain blue one when the file is refused
// (the track builder says why).
MaterialRef SkyOf(int number) {
  std::filesystem::path file = track_builder::TrackFile(number);
  std::optional<std::string> text = Storage::ReadFile(file.string());
  if (text) {
    Orn::Level::ParsedTrack parsed = Orn::Level::ParseTrackDescription(*text, file.string());
    if (parsed.track) return MakeMaterial(parsed.track->skyMaterial, parsed.track->skyColor);
  }
  return MakeMaterial("Sky", {0.55f, 0.7f, 0.9f, 1});
}

// `difficulty`: the opponents' when none is stored (a free race whose difficulty was never
// chosen races the one its track card shows). `trackIndex`: the car menu's track raced, -1
// for "GamePlay".
void BuildRace(int trackIndex, racing::AiDifficulty difficulty = racing::AiDifficulty::Medium) {
  AddServicesObject();

  GameObject& cameraObject = GameObject::Create("Main Camera");
  cameraObject.tag = "MainCamera";
  auto& camera = cameraObject.AddComponent<Camera>();
  camera.fieldOfView = 60;
  camera.nearClipPlane = 0.3f;
  camera.farClipPlane = 2600;  // the far ground reaches 2.5 km; the fog ends well before
  cameraObject.AddComponent<AudioSource>();  // the listener's ear
  auto& chase = cameraObject.AddComponent<vehicle::ChaseCamera>();

  // Placed over the track by the set-up; the minimap shows its view under the map picture.
  GameObject& miniMap = GameObject::Create("MiniMapCamera");
  auto& mapLens = miniMap.AddComponent<Camera>();
  mapLens.fieldOfView = 60;
  mapLens.SetEnabled(false);
  miniMap.AddComponent<MiniMapCamera>();

  GameObject& canvas = GameObject::Create("RaceCanvas");
  UI::Rect(canvas, {0, 0}, {kReferenceWidth, kReferenceHeight}).Stretch();
  canvas.AddComponent<Canvas>();
  Ref<vehicle::MobileControls> controls(
      &vehicle::MobileControls::Build(canvas.transform(), nullptr));

  // The set-up's object comes before the race manager's, so its first frame lays the track
  // before the race manager looks for it.
  GameObject& setupObject = GameObject::Create("GamePlayManager");
  auto& setup = setupObject.AddComponent<GamePlayManager>();

  GameObject& raceObject = GameObject::Create("RaceManager");
  auto& race = raceObject.AddComponent<racing::RaceManager>();
  race.setup.difficulty = difficulty;
  const int car = PlayerVehicleIndex();
  race.carName = GarageCars()[car].name;
  race.autopilot = Engine::Current().GetService<RunContext>().autopilot;
  race.makePlayerCar = [car, controls](const vehicle::Pose& pose) -> GameObject& {
    GameObject& made = BuildRaceCar(car, pose, true);
    if (controls) controls->input = made.GetComponent<vehicle::PlayerCarInput>();
    AddMapDot(made, true);
    return made;
  };
  race.makeOpponentCar = [car](int k, const vehicle::Pose& pose) -> GameObject& {
    GameObject& made = BuildRaceCar(RivalCar(k, car), pose, false);
    AddMapDot(made, false);
    return made;
  };
  race.onLaidOut = [](racing::RaceManager& r) {
    r.trackNumber = GameManager::Instance().CurrentTrack;
    if (SaveData::Instance) r.SetRacerName(0, SaveData::Instance->userName);
    std::vector<std::string> names = RivalNames(r.opponentCount(), r.trackNumber);
    for (int k = 0; k < static_cast<int>(names.size()); ++k) r.SetRacerName(k + 1, names[k]);
  };
  race.exitScene = "CarMenu";
  race.nextScene = NextTrackScene(SceneManager::GetActiveSceneName());

  setup.MiniMapCam = &miniMap;
  setup.chaseCam = &chase;
  setup.RaceMangerObj = &race;
  for (int n = 1; n <= track_builder::kTrackCount; ++n) {
    setup.Tracks.push_back(track_builder::TrackPrefab(n));
    setup.skyboxes.push_back(SkyOf(n));
  }

  racing::RaceDisplay& display = BuildRaceDisplay(canvas, race);
  BuildRaceMinimap(canvas, mapLens);
  AddRaceEnd(race, display, trackIndex);
  // After the race end, so the tournament's hooks wrap the rewards rather than replace them.
  if (TournamentRaceFlow::InTournament()) BuildTournamentScreens(race, display);
}

// A race scene that opens the game has no track chosen by a menu: it picks its own. Later in
// a run the number is the menus' (and a wrong one is refused by the set-up).
void ChooseTrackWhenFirst(int trackNumber, int level) {
  GameManager& gm = GameManager::Instance();
  if (gm.Initialized) return;
  gm.CurrentTrack = trackNumber;
  if (gm.CurrentLevel == 0) gm.CurrentLevel = level;
}

}  // namespace

// After the car menu's last track, or from "GamePlay", the menu.
std::string NextTrackScene(const std::string& scene) {
  for (int i = 0; i + 1 < kCarMenuTracks; ++i)
    if (scene == TrackSceneName(i)) return TrackSceneName(i + 1);
  return "CarMenu";
}

int PlayerVehicleIndex() {
  std::string stored = PlayerPrefs::GetString(RaceSettings::kPlayerVehicle);
  for (int i = 0; i < kCarCount; ++i)
    if (stored == GarageCars()[i].resource) return i;
  return 0;
}

void BuildRaceScene() {
  ChooseTrackWhenFirst(1, 1);
  BuildRace(-1);
}

void BuildTrackScene(int index) {
  ChooseTrackWhenFirst(TrackNumberOf(index), index + 1);
  BuildRace(
      index,
      racing::ParseAiDifficulty(TrackDifficultyOf(index)).value_or(racing::AiDifficulty::Medium));
}

}  // namespace content
