// The "GamePlay" scene: the race on one of the four circuits.
#include "app/scenes/race_scene.h"

#include <string>

#include "app/scenes/car_menu_scene.h"
#include "app/scenes/garage_cars.h"
#include "app/scenes/race_cars.h"
#include "app/scenes/services_object.h"
#include "kits/racing/race_display.h"
#include "kits/racing/race_manager.h"
#include "kits/vehicle/chase_camera.h"
#include "kits/vehicle/mobile_controls.h"
#include "kits/vehicle/player_car_input.h"
#include "platform/audio.h"
#include "platform/engine.h"
#include "platform/render.h"
#include "platform/run_summary.h"
#include "platform/settings.h"
#include "platform/storage.h"
#include "platform/ui_widgets.h"
#include "race/game_play_manager.h"
#include "race/minimap_camera.h"
#include "race/track_builder.h"
#include "shell/game_manager.h"
#include "shell/race_settings.h"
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

GameObject& Child(GameObject& parent, const std::string& name) {
  GameObject& go = GameObject::Create(name);
  go.transform().SetParent(&parent.transform(), false);
  return go;
}

Text& Label(GameObject& parent, const std::string& name, const std::string& text, Vector2 pos,
            Vector2 size, Vector2 anchor, int fontSize, TextAnchor align = TextAnchor::MiddleLeft) {
  GameObject& go = Child(parent, name);
  UI::Rect(go, pos, size, anchor);
  auto& label = go.AddComponent<Text>();
  label.text = text;
  label.fontSize = fontSize;
  label.alignment = align;
  label.bold = true;
  return label;
}

GameObject& Backing(GameObject& parent, const std::string& name, Vector2 pos, Vector2 size,
                    Vector2 anchor) {
  GameObject& go = Child(parent, name);
  UI::Rect(go, pos, size, anchor);
  auto& image = go.AddComponent<Image>();
  image.color = {0.04f, 0.05f, 0.08f, 0.55f};
  image.raycastTarget = false;
  return go;
}

// Lap, race time, current and best lap in the top corners (the banner takes the middle),
// speed and gear at the bottom between the driving controls, the countdown in the middle.
void BuildDisplay(GameObject& canvas, racing::RaceManager& race) {
  GameObject& hud = Child(canvas, "HUD");
  UI::Rect(hud, {0, 0}, {kReferenceWidth, kReferenceHeight}).Stretch();
  auto& display = hud.AddComponent<racing::RaceDisplay>();
  display.race = &race;
  const Vector2 topLeft{0, 1}, topRight{1, 1}, bottom{0.5f, 0}, middle{0.5f, 0.5f};
  const Color caption{0.75f, 0.8f, 0.9f, 1};

  // Captions over their values, left-aligned inside each panel.
  auto block = [&](GameObject& panel, const char* name, const char* title, float y, int size,
                   Ref<Text>& into) {
    Label(panel, std::string(name) + "Caption", title, {-10, y + 30}, {250, 26}, middle, 20).color =
        caption;
    into = &Label(panel, std::string(name) + "Text", "", {-10, y - 5}, {250, 46}, middle, size);
  };
  GameObject& left = Backing(hud, "LapPanel", {150, -105}, {270, 180}, topLeft);
  block(left, "Lap", "LAP", 40, 40, display.lap);
  block(left, "RaceTime", "TIME", -45, 36, display.raceTime);
  GameObject& right = Backing(hud, "LapTimesPanel", {-150, -105}, {270, 180}, topRight);
  block(right, "CurrentLap", "LAP TIME", 40, 36, display.currentLap);
  block(right, "BestLap", "BEST LAP", -45, 36, display.bestLap);

  GameObject& meter = Backing(hud, "SpeedPanel", {0, 80}, {300, 130}, bottom);
  display.speed =
      &Label(meter, "SpeedText", "0", {-40, 10}, {150, 80}, middle, 64, TextAnchor::MiddleRight);
  Label(meter, "SpeedUnit", "KM/H", {90, 25}, {100, 30}, middle, 22).color = caption;
  Label(meter, "GearCaption", "GEAR", {75, -25}, {70, 30}, middle, 18).color = caption;
  display.gear = &Label(meter, "GearText", "1", {125, -25}, {40, 36}, middle, 30);

  display.message =
      &Label(hud, "MessageText", "", {0, 60}, {600, 160}, middle, 120, TextAnchor::MiddleCenter);
  display.message->color = {1, 0.85f, 0.2f, 1};
}

void BuildRace() {
  AddServicesObject();

  GameObject& cameraObject = GameObject::Create("Main Camera");
  cameraObject.tag = "MainCamera";
  auto& camera = cameraObject.AddComponent<Camera>();
  camera.fieldOfView = 60;
  camera.nearClipPlane = 0.3f;
  camera.farClipPlane = 2600;  // the far ground reaches 2.5 km; the fog ends well before
  cameraObject.AddComponent<AudioSource>();  // the listener's ear
  auto& chase = cameraObject.AddComponent<vehicle::ChaseCamera>();

  // Placed over the track by the set-up; drawing its view is the track map's business.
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
  const int car = PlayerVehicleIndex();
  race.carName = GarageCars()[car].name;
  race.autopilot = Engine::Current().GetService<RunContext>().autopilot;
  race.makePlayerCar = [car, controls](const vehicle::Pose& pose) -> GameObject& {
    GameObject& made = BuildRaceCar(car, pose, true);
    if (controls) controls->input = made.GetComponent<vehicle::PlayerCarInput>();
    return made;
  };
  race.onLaidOut = [](racing::RaceManager& r) {
    r.trackNumber = GameManager::Instance().CurrentTrack;
  };

  setup.MiniMapCam = &miniMap;
  setup.chaseCam = &chase;
  setup.RaceMangerObj = &race;
  for (int n = 1; n <= track_builder::kTrackCount; ++n) {
    setup.Tracks.push_back(track_builder::TrackPrefab(n));
    setup.skyboxes.push_back(SkyOf(n));
  }

  BuildDisplay(canvas, race);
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

int PlayerVehicleIndex() {
  std::string stored = PlayerPrefs::GetString(RaceSettings::kPlayerVehicle);
  for (int i = 0; i < kCarCount; ++i)
    if (stored == GarageCars()[i].resource) return i;
  return 0;
}

void BuildRaceScene() {
  ChooseTrackWhenFirst(1, 1);
  BuildRace();
}

void BuildTrackScene(int index) {
  ChooseTrackWhenFirst(TrackNumberOf(index), index + 1);
  BuildRace();
}

}  // namespace content
