// "Missions": one circuit, the six levels' objects on it (only the current level's stay),
// the garage's cars at the start, the chase camera, music and the level's screens.
#include "app/scenes/missions_scene.h"

#include <algorithm>
#include <string>
#include <vector>

#include "app/scenes/car_model.h"
#include "app/scenes/garage_cars.h"
#include "app/scenes/mission_levels.h"
#include "app/scenes/missions_hud.h"
#include "app/scenes/race_cars.h"
#include "app/scenes/services_object.h"
#include "kits/vehicle/chase_camera.h"
#include "kits/vehicle/mobile_controls.h"
#include "kits/vehicle/path_driver.h"
#include "kits/vehicle/player_car_input.h"
#include "kits/vehicle/racing_line.h"
#include "platform/audio.h"
#include "platform/engine.h"
#include "platform/physics.h"
#include "platform/render.h"
#include "platform/run_summary.h"
#include "platform/ui_widgets.h"
#include "race/finish_point.h"
#include "race/kbr_game_controller.h"
#include "race/track_builder.h"
#include "shell/game_manager.h"

using namespace engine;

namespace content {

namespace {

// Wide enough to catch a car anywhere across the road and its run-off.
constexpr float kFinishWidth = 22;

MaterialRef Paint(const std::string& name, Color c) {
  return MakeMaterial(name, c);
}

// The sideways offset is turned by the pose's rotation, so it follows the road: a side of -16 lies
// 16 m left of the line whichever way the road is heading there.
vehicle::Pose Along(const vehicle::RacingLine& line, float distance, float side = 0) {
  vehicle::Pose pose = line.PoseAt(distance);
  pose.position = pose.position + pose.rotation * Vector3{side, 0, 0};
  return pose;
}

// The pose is in world space and is set after parenting, so the object lands on it whatever the
// parent's own transform.
GameObject& Placed(GameObject& parent, const std::string& name, const vehicle::Pose& pose) {
  GameObject& go = GameObject::Create(name);
  go.transform().SetParent(&parent.transform(), false);
  go.transform().SetPositionAndRotation(pose.position, pose.rotation);
  return go;
}

// A finish point across the road: its trigger and what marks it.
GameObject& BuildFinishPoint(GameObject& level, int j, const MissionObjective& o,
                             const vehicle::Pose& pose) {
  GameObject& point = Placed(level, "FinishPoint" + std::to_string(j + 1), pose);
  point.layer = track_builder::kTriggerLayer;
  auto& box = point.AddComponent<BoxCollider>();
  // A trigger reports the car without stopping it, so the car can drive through.
  box.isTrigger = true;
  box.size = {kFinishWidth, 5, 4};
  // Half the box's height, so it stands on the road and reaches from 0 to 5 m.
  box.center = {0, 2.5f, 0};
  point.AddComponent<FinishPoint>();
  // Copied into a string so that the comparisons below look at the characters and not at the
  // pointers.
  const std::string marker = o.marker;
  if (marker == "bay") {
    // A box painted on the road, the bay the car stops in.
    MaterialRef line = Paint("bay-line", {1, 0.85f, 0.1f, 1});
    // The floor's top is at 0.05 and the lines' tops at 0.075, so the lines show above the floor
    // where they overlap.
    Part(point, "BayFloor", PrimitiveType::Box, {0, 0.03f, 0}, {5, 0.04f, 7},
         Paint("bay-floor", {0.9f, 0.55f, 0.1f, 0.6f}));
    Part(point, "BayLeft", PrimitiveType::Box, {-2.6f, 0.05f, 0}, {0.25f, 0.05f, 7.2f}, line);
    Part(point, "BayRight", PrimitiveType::Box, {2.6f, 0.05f, 0}, {0.25f, 0.05f, 7.2f}, line);
    // Only this end gets a line; the opposite one, at z = -3.6, is left open.
    Part(point, "BayFront", PrimitiveType::Box, {0, 0.05f, 3.6f}, {5.4f, 0.05f, 0.25f}, line);
    Part(point, "Beacon", PrimitiveType::Cylinder, {0, 4, 0}, {0.6f, 4, 0.6f},
         Paint("beacon", {1, 0.85f, 0.1f, 0.5f}));
  } else {
    // Every marker other than "bay" becomes a gate, and "station" changes only its colour. The
    // station building itself is a separate item in the mission's list.
    Color c = marker == "station" ? Color{0.2f, 0.8f, 1, 1} : Color{0.15f, 0.95f, 0.4f, 1};
    MaterialRef m = Paint("gate-" + marker, c);
    // The posts are centred 11 m to either side, on the edges of the trigger, so what the player
    // sees as the gate is also what counts. The banner is 22.6 wide and ends flush with the posts'
    // outer sides.
    Part(point, "PostL", PrimitiveType::Box, {-kFinishWidth / 2, 3, 0}, {0.6f, 6, 0.6f}, m);
    Part(point, "PostR", PrimitiveType::Box, {kFinishWidth / 2, 3, 0}, {0.6f, 6, 0.6f}, m);
    Part(point, "Banner", PrimitiveType::Box, {0, 6.2f, 0}, {kFinishWidth + 0.6f, 1.2f, 0.4f}, m);
  }
  return point;
}

// A roadside item, drawn only: the level puts it at its spawn point.
GameObject& BuildItem(GameObject& level, const std::string& kind, int k) {
  GameObject& item = GameObject::Create("Item" + std::to_string(k + 1) + "_" + kind);
  item.transform().SetParent(&level.transform(), false);
  if (kind == "station") {
    MaterialRef roof = Paint("station-roof", {0.9f, 0.15f, 0.12f, 1});
    MaterialRef pillar = Paint("station-pillar", {0.85f, 0.85f, 0.88f, 1});
    Part(item, "Shop", PrimitiveType::Box, {0, 2, 6}, {10, 4, 6},
         Paint("shop", {0.8f, 0.78f, 0.7f, 1}));
    Part(item, "Canopy", PrimitiveType::Box, {0, 5, -2}, {12, 0.5f, 8}, roof);
    // The index picks the corner: odd pillars go to x = 5, even ones to -5, the first two to z =
    // -5 and the others to 1. All four stand inside the canopy, which spans z from -6 to 2.
    for (int i = 0; i < 4; ++i)
      Part(item, "Pillar" + std::to_string(i), PrimitiveType::Box,
           {i % 2 ? 5.0f : -5.0f, 2.5f, i < 2 ? -5.0f : 1.0f}, {0.4f, 5, 0.4f}, pillar);
    Part(item, "Pump", PrimitiveType::Box, {0, 0.8f, -2}, {0.8f, 1.6f, 0.6f}, roof);
  } else if (kind == "truck") {
    Part(item, "Cab", PrimitiveType::Box, {0, 1.5f, 3}, {2.4f, 2.4f, 2.2f},
         Paint("truck-cab", {0.2f, 0.35f, 0.75f, 1}));
    Part(item, "Box", PrimitiveType::Box, {0, 2, -1.5f}, {2.5f, 3.2f, 6.5f},
         Paint("truck-box", {0.9f, 0.9f, 0.9f, 1}));
  } else {
    // Cones or barrels: a short row.
    bool cones = kind == "cones";
    // This branch also takes any kind not named above, which is then drawn as barrels under its
    // own name.
    MaterialRef m = Paint(kind, cones ? Color{1, 0.45f, 0.05f, 1} : Color{0.75f, 0.12f, 0.1f, 1});
    // Five pieces 2 m apart, at z = -4, -2, 0, 2 and 4, so the row is centred on the item's spawn
    // point.
    for (int i = 0; i < 5; ++i)
      Part(item, kind + std::to_string(i), PrimitiveType::Cylinder,
           {0, cones ? 0.4f : 0.6f, i * 2.0f - 4},
           cones ? Vector3{0.5f, 0.4f, 0.5f} : Vector3{0.8f, 0.6f, 0.8f}, m);
  }
  return item;
}

// Turns one mission row into the controller's level data, creating its objects on the way.
// Authored distances count from the grid slot, so startAt is added to each: with the slot 20 m
// along the line, an objective at 300 is placed at 320.
Level_Data BuildLevel(GameObject& levels, GameObject& spawns, int n, const MissionLevel& m,
                      const vehicle::RacingLine& line, const vehicle::Pose& start, float startAt) {
  Level_Data level;
  GameObject& root = GameObject::Create("Level" + std::to_string(n));
  root.transform().SetParent(&levels.transform(), false);
  level.LevelObject = &root;
  GameObject& spawn = Placed(spawns, "Level" + std::to_string(n) + "Spawn", start);
  level.PrimaryPlayer.SpawnPoint = &spawn.transform();
  for (int j = 0; j < static_cast<int>(m.objectives.size()); ++j) {
    const MissionObjective& o = m.objectives[j];
    GameObject& point = BuildFinishPoint(root, j, o, Along(line, startAt + o.ahead));
    // Pushed in the table's order, which is the order of driving. The instruction is a pointer
    // into the static table, so it outlives the scene.
    level.Objectives.push_back({&point, o.instruction});
  }
  for (int k = 0; k < static_cast<int>(m.items.size()); ++k) {
    const MissionItem& i = m.items[k];
    GameObject& at =
        Placed(root, "ItemSpawn" + std::to_string(k + 1), Along(line, startAt + i.ahead, i.side));
    // The item is not moved here; it is stored together with the spawn transform that says where
    // it belongs.
    level.Items.push_back({&BuildItem(root, i.kind, k), &at.transform()});
  }
  level.Minutes = m.minutes;
  level.Seconds = m.seconds;
  // 1:30 gives 90 and a timed level; 0:00 gives 0 and no clock.
  level.isTimeBased = m.minutes * 60 + m.seconds > 0;
  // A mission without tiers, such as HARBOUR PRACTICE, gives no reward.
  level.GiveReward = !m.tiers.empty();
  for (const MissionLevel::Tier& t : m.tiers)
    level.RewardLevels.push_back({t.minTime, t.maxTime, {{RewardTypes::Coins, t.coins}}});
  // Every level is left switched off, so the finish points of all six are not on the road at once.
  root.SetActive(false);
  return level;
}

// A level scene that opens the game plays level 1.
int LevelToBuild() {
  GameManager& gm = GameManager::Instance();
  // The default is written back to the manager, so other code that reads CurrentLevel sees 1 too.
  // In an initialised game a 0 is left as it is, and the clamp below still builds level 1; a 9
  // would build level 6.
  if (!gm.Initialized && gm.CurrentLevel == 0) gm.CurrentLevel = 1;
  return std::clamp(gm.CurrentLevel, 1, kMissionCount);
}

}  // namespace

void BuildMissionsScene() {
  AddServicesObject();
  const std::vector<MissionLevel>& missions = MissionLevels();
  // Levels count from 1 and rows from 0; the clamp in LevelToBuild keeps this index in range.
  const MissionLevel& shown = missions[LevelToBuild() - 1];

  GameObject& cameraObject = GameObject::Create("Main Camera");
  cameraObject.tag = "MainCamera";
  auto& camera = cameraObject.AddComponent<Camera>();
  camera.fieldOfView = 60;
  camera.nearClipPlane = 0.3f;
  camera.farClipPlane = 2600;
  cameraObject.AddComponent<AudioSource>();  // the listener's ear
  // Held as a Ref because the controller's callback below keeps it after this function returns,
  // and tests it before use.
  Ref<vehicle::ChaseCamera> chase(cameraObject.AddComponent<vehicle::ChaseCamera>());
  GameObject::Create("SFXController");

  // Only the shown mission's circuit is built, yet all six levels are laid out along it. Points of
  // missions meant for another circuit therefore land at arbitrary places, which is why a change
  // of circuit needs the scene built again.
  GameObject& track = Instantiate(track_builder::TrackPrefab(shown.track));
  TrackData* data = track.GetComponent<TrackData>();
  std::vector<Vector3> path;
  if (data && data->TrackPath)
    for (Transform* node : data->TrackPath->children()) path.push_back(node->position());
  vehicle::RacingLine line(path);
  // Stays at the default pose when the track has no data or no grid slots.
  vehicle::Pose start;
  if (data && data->SpawnPointContainer && data->SpawnPointContainer->childCount() > 0) {
    Transform* slot = data->SpawnPointContainer->GetChild(0);
    start = {slot->position(), slot->rotation()};
  }
  // Finds how far along the racing line the first grid slot lies, as the line's own zero need not
  // be there.
  const float startAt = line.empty() ? 0 : line.Project(start.position).distance;

  GameObject& controllerObject = GameObject::Create("GameController");
  controllerObject.tag = "GameController";
  auto& controller = controllerObject.AddComponent<Kbr_GameController>();
  controller.PreviousScene = Scenes::MainMenu;
  // The next scene is this same one; when built again, it takes its circuit from the manager's
  // current level.
  controller.NextScene = Scenes::Missions;
  controller.PlayableLevels = kMissionCount;
  controller.GameWinDelay = 1.5f;
  controller.GameLooseDelay = 1.5f;
  controller.ReasonBased = true;
  // The camera has no target until a car is activated, since all the cars are built first and only
  // one is to be followed.
  controller.onPlayerActivated = [chase](GameObject& car) {
    if (chase) chase->SetTarget(Ref<GameObject>(car));
  };

  GameObject& levels = GameObject::Create("Levels");
  GameObject& spawns = GameObject::Create("SpawnPoints");
  // Pushed in order, so level n is at index n - 1 of the controller's list.
  for (int n = 1; n <= kMissionCount; ++n)
    controller.Levels.push_back(
        BuildLevel(levels, spawns, n, missions[n - 1], line, start, startAt));

  GameObject& canvas = GameObject::Create("MissionCanvas");
  UI::Rect(canvas, {0, 0}, {kReferenceWidth, kReferenceHeight}).Stretch();
  canvas.AddComponent<Canvas>();
  const bool autopilot = Engine::Current().GetService<RunContext>().autopilot;
  // Every garage car is built at the same start pose and switched off again, so the overlap does
  // no harm. The position in Players is the garage index.
  for (int i = 0; i < kCarCount; ++i) {
    GameObject& car = BuildRaceCar(i, start, true);
    auto* input = car.GetComponent<vehicle::PlayerCarInput>();
    // Each car gets its own set of controls, tied to that car's input; the player entry below
    // keeps the car and its controls together.
    vehicle::MobileControls& controls = vehicle::MobileControls::Build(canvas.transform(), input);
    if (autopilot && !line.empty()) {
      // The driver takes the player's place at the same controls, round the racing line
      // through every finish point.
      if (input) input->SetEnabled(false);
      // Added only with a non-empty line, as the driver needs points to follow.
      auto& driver = car.AddComponent<vehicle::PathDriver>();
      driver.SetPath(line.points());
      driver.gripUse = 0.7f;
    }
    car.SetActive(false);
    Player_Attributes p;
    p.PlayerObject = &car;
    p.isGameObject = true;
    p._PlayerControlsObject = &controls.gameObject();
    controller.Players.push_back(p);
  }

  GameObject& music = GameObject::Create("BGMusic");
  auto& loop = music.AddComponent<AudioSource>();
  loop.clip = MakeClip("music", "sounds/music.wav", 4.0f);
  loop.loop = true;
  loop.playOnAwake = true;
  loop.volume = 0.5f;
  controller.SFX_Elements.BGMusicLoops.push_back(&music);
  GameObject& warning = GameObject::Create("CountDown");
  auto& beeps = warning.AddComponent<AudioSource>();
  beeps.clip = MakeClip("countdown", "sounds/countdown.wav", 0.3f);
  beeps.loop = true;
  beeps.playOnAwake = true;
  // Switched off during the build, so playOnAwake has nothing to start until the object is
  // activated.
  warning.SetActive(false);
  controller.SFX_Elements.CountDown = &warning;
  controller.SFX_Elements.LevelCompleteSFX =
      MakeClip("race_finish", "sounds/race_finish.wav", 1.2f);
  controller.SFX_Elements.LevelFailedSFX =
      MakeClip("level_failed", "sounds/level_failed.wav", 1.4f);

  // Comes after the cars' controls, so the dialogs lie over them on the shared canvas.
  BuildMissionHud(canvas, controller);
}

}  // namespace content
