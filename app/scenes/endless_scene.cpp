// The "Endless" scene: five lanes, the selected car, traffic, the road treadmill, the
// environment lighting sets, the head-up display and the run's screens.
#include "app/scenes/endless_scene.h"

#include <array>
#include <functional>
#include <string>
#include <tuple>

#include "app/scenes/menu_widgets.h"
#include "app/scenes/pictures.h"
#include "app/scenes/ui_kit.h"

#include "endless/autopilot.h"
#include "endless/control_source.h"
#include "endless/environment_regenerator.h"
#include "endless/fog_changer.h"
#include "endless/gameplay_controller.h"
#include "endless/input_manager.h"
#include "endless/lane_manager.h"
#include "endless/pause_menu.h"
#include "endless/player_follow_camera.h"
#include "endless/run_items.h"
#include "endless/run_results.h"
#include "endless/traffic_pooling.h"
#include "platform/audio.h"
#include "platform/camera_shake.h"
#include "platform/engine.h"
#include "platform/input.h"
#include "platform/object_pool.h"
#include "platform/physics.h"
#include "platform/render.h"
#include "platform/run_summary.h"
#include "platform/ui_widgets.h"
#include "shell/analytics_bridge.h"
#include "shell/owned_items.h"
#include "shell/store_script.h"

using namespace engine;

namespace content {

namespace {

using namespace content::endless;
namespace palette = widgets::palette;

// --- Head-up display and screens -------------------------------------------------------

GameObject& Child(GameObject& parent, const std::string& name) {
  // Passing false keeps the child's local transform as created instead of holding its world
  // position, so it starts at the parent's origin. The lane markers, the camera and the
  // environment zones are all placed relative to that.
  GameObject& go = GameObject::Create(name);
  go.transform().SetParent(&parent.transform(), false);
  return go;
}

// For text placed by an anchor on the head-up display and the end and loading screens. The pause
// dialogs use widgets::Label instead, which takes no anchor.
Text& Label(GameObject& parent, const std::string& name, const std::string& text, Vector2 pos,
            Vector2 size, Vector2 anchor, int fontSize = 28,
            TextAnchor align = TextAnchor::MiddleCenter) {
  return ui::HudLabel(parent, name, text, pos, size, anchor, fontSize, align);
}

// The image is left able to take clicks, because ButtonNamed puts its Button on this same object.
// Callers that want mere decoration must clear raycastTarget themselves, or the panel can catch
// touches meant for something under it.
Image& Panel(GameObject& parent, const std::string& name, Vector2 pos, Vector2 size, Vector2 anchor,
             Color color) {
  GameObject& go = Child(parent, name);
  UI::Rect(go, pos, size, anchor);
  auto& image = go.AddComponent<Image>();
  image.color = color;
  return image;
}

// Builds two panels, a dark back and the coloured fill as its child, and returns the fill, so the
// caller can hand it straight to the controller. The fill has the back's size and sits at its
// centre, so moving the back moves both.
Image& Bar(GameObject& parent, const std::string& name, Vector2 pos, Vector2 size, Vector2 anchor,
           Color fill) {
  Image& back = Panel(parent, name + "Back", pos, size, anchor, {0, 0, 0, 0.45f});
  back.raycastTarget = false;
  Image& bar = Panel(back.gameObject(), name, {0, 0}, size, {0.5f, 0.5f}, fill);
  bar.type = Image::Type::Filled;
  bar.fillMethod = Image::FillMethod::Horizontal;
  bar.raycastTarget = false;
  return bar;
}

// A button object named after the handler it calls, so input scripts can click it.
Button& ButtonNamed(GameObject& parent, const std::string& name, const std::string& caption,
                    Vector2 pos, Vector2 size, Vector2 anchor, std::function<void()> onClick,
                    int fontSize = 30) {
  // The caption is a child the size of the button, so its text is centred on the face and follows
  // it when the button is moved or hidden.
  Image& face = Panel(parent, name, pos, size, anchor, palette::kButton);
  auto& button = face.gameObject().AddComponent<Button>();
  button.onClick.AddListener(std::move(onClick));
  Label(face.gameObject(), "Caption", caption, {0, 0}, size, {0.5f, 0.5f}, fontSize);
  return button;
}

// Raises the virtual button for one frame, as a touch control would on a tap.
void Tap(const std::string& virtualButton) {
  // Touch is selected before the button is queued, and the press goes in ahead of the release.
  // Both are needed: without the release the button would stay held after one tap.
  ControlSource::UseTouch();
  InputState& input = Engine::Current().input();
  input.QueueButton(virtualButton, true);
  input.QueueButton(virtualButton, false);
}

// Builds the head-up display, the pause screen, the end screen and the loading overlay under one
// canvas, and stores in the controller's fields the texts, bars and screens it works with. The
// last three start inactive. It also adds RunItems to the controller's object, so the controller
// must exist before this is called.
void BuildScreens(GameplayController& controller) {
  Ref<GameplayController> run(&controller);
  // Turns a controller method into a click handler. The handler outlives this function, so it
  // copies the Ref and the method pointer rather than capturing locals by reference, and it tests
  // the Ref so that a click after the controller is gone does nothing.
  auto call = [run](void (GameplayController::*fn)()) {
    return [run, fn] {
      if (run) (run.get()->*fn)();
    };
  };

  GameObject& canvasObject = GameObject::Create("Canvas");
  UI::Rect(canvasObject, {0, 0}, {kReferenceWidth, kReferenceHeight}).Stretch();
  canvasObject.AddComponent<Canvas>();

  // Head-up display.
  GameObject& hud = Child(canvasObject, "HUD");
  UI::Rect(hud, {0, 0}, {kReferenceWidth, kReferenceHeight}).Stretch();
  // Anchors are fractions of the parent, with y growing upwards. Positions are offsets from the
  // anchor, so groups at the top use a negative y and groups on the right a negative x: {-60, -60}
  // at topRight lies inside the corner.
  const Vector2 topLeft{0, 1}, topRight{1, 1}, top{0.5f, 1}, bottomLeft{0, 0}, bottomRight{1, 0};
  // Dark plates under each group keep the white figures legible over bright sky and lamps.
  for (const auto& [name, pos, size, anchor] :
       {std::tuple{"TimePlate", Vector2{0, -160}, Vector2{400, 96}, top},
        std::tuple{"RunPlate", Vector2{110, -88}, Vector2{210, 160}, topLeft},
        std::tuple{"CarPlate", Vector2{-250, -163}, Vector2{280, 256}, topRight}})
    Panel(hud, name, pos, size, anchor, {0.04f, 0.05f, 0.08f, 0.45f}).raycastTarget = false;
  // Below the banner a run reached from the menus still carries at the top.
  Label(hud, "TimeCaption", "TIME", {0, -122}, {200, 30}, top, 22);
  controller.gameplayTimerText = &Label(hud, "TimeText", "15", {0, -157}, {200, 44}, top, 40);
  controller.gameplayTimerFillbar =
      &Bar(hud, "TimeBar", {0, -192}, {360, 14}, top, {0.2f, 0.85f, 0.35f, 1});
  Label(hud, "CoinsCaption", "COINS", {110, -30}, {200, 30}, topLeft, 22);
  controller.collectedCoinsText = &Label(hud, "CoinsText", "0", {110, -65}, {200, 44}, topLeft, 36);
  Label(hud, "HitsCaption", "HITS LEFT", {110, -110}, {200, 30}, topLeft, 22);
  controller.allowedHitsText = &Label(hud, "HitsText", "3", {110, -145}, {200, 44}, topLeft, 36);
  controller.totalDistanceCoveredText =
      &Label(hud, "DistanceText", "0 m", {-250, -65}, {260, 44}, topRight, 32);
  controller.playerSpeedText =
      &Label(hud, "SpeedText", "0 KMPH", {-250, -110}, {260, 40}, topRight, 28);
  Label(hud, "BoosterCaption", "BOOST", {-250, -150}, {260, 26}, topRight, 20);
  controller.boosterLifeFillbar =
      &Bar(hud, "BoosterBar", {-250, -175}, {220, 12}, topRight, {0.3f, 0.8f, 1, 1});
  Label(hud, "MagnetCaption", "MAGNET", {-250, -200}, {260, 26}, topRight, 20);
  controller.magnetLifeFillbar =
      &Bar(hud, "MagnetBar", {-250, -225}, {220, 12}, topRight, {1, 0.3f, 0.3f, 1});
  // Three slots for the bolts a run collects; each lights with a bolt's steel as it comes.
  Label(hud, "BoltsCaption", "BOLTS", {-340, -265}, {80, 26}, topRight, 20);
  // Cleared first so that entry i of the list is always slot i, counted from the left. The slots
  // stand at x = -260, -215 and -170.
  controller.boltsCollectedIndicators.clear();
  for (int i = 0; i < 3; ++i) {
    Vector2 slot{-260 + i * 45.0f, -265};
    Panel(hud, "BoltSlot" + std::to_string(i), slot, {22, 40}, topRight, {0, 0, 0, 0.5f})
        .raycastTarget = false;
    // The bolt is 6 units smaller than its slot each way, which leaves a dark rim of 3 around it.
    // Only the bolt is switched off, so the empty slot stays visible as a place still to fill.
    Image& bolt =
        Panel(hud, "Bolt" + std::to_string(i), slot, {16, 34}, topRight, {0.75f, 0.8f, 0.9f, 1});
    bolt.raycastTarget = false;
    bolt.gameObject().SetActive(false);
    controller.boltsCollectedIndicators.push_back(&bolt);
  }
  // The store's items this run carries, under the bolts.
  auto& items = controller.gameObject().AddComponent<RunItems>();
  // RunItems lives on the controller's own object, not on the canvas, and the controller keeps a
  // pointer to it. Its icon fields are filled by the loop below.
  controller.items = &items;
  struct ItemPlate {
    const char* key;
    const char* caption;
    Ref<GameObject> RunItems::*icon;
  };
  // Each row ties a store key to its caption and to the RunItems field that receives the plate,
  // through a pointer to member. A further item needs a row here, a field in RunItems and a higher
  // loop count.
  const ItemPlate plates[] = {{OwnedItems::kNitro, "NITRO", &RunItems::nitroIcon},
                              {OwnedItems::kShield, "SHIELD", &RunItems::shieldIcon},
                              {OwnedItems::kTurbo, "TURBO", &RunItems::turboIcon}};
  for (int i = 0; i < 3; ++i) {
    const ItemPlate& p = plates[i];
    // The plates stand 115 apart (x = -370, -255, -140) and are 108 wide, so 7 units separate
    // them. At y = -312 and 36 high their top edge is at -294, just under the CarPlate backing,
    // which ends at -291.
    Image& plate = Panel(hud, std::string(p.caption) + "Icon", {-370 + i * 115.0f, -312}, {108, 36},
                         topRight, {0, 0, 0, 0.5f});
    plate.raycastTarget = false;
    Image& icon =
        Panel(plate.gameObject(), "Picture", {-34, 0}, {30, 30}, {0.5f, 0.5f}, Color::white());
    icon.sprite =
        PictureSprite(std::string("icon-") + p.key, StoreIconPicture(p.key), kIconPictureSize);
    icon.preserveAspect = true;
    icon.raycastTarget = false;
    Label(plate.gameObject(), "Caption", p.caption, {16, 0}, {72, 36}, {0.5f, 0.5f}, 16);
    plate.gameObject().SetActive(false);
    // The field gets the whole plate, not only the picture, so activating it shows backing,
    // picture and caption together.
    items.*(p.icon) = &plate.gameObject();
  }
  ButtonNamed(hud, "PauseGame", "II", {-60, -60}, {80, 80}, topRight,
              call(&GameplayController::PauseGame));
  // Touch lane controls: they raise the virtual buttons the input manager reads.
  ButtonNamed(
      hud, "LEFT", "<", {120, 110}, {180, 160}, bottomLeft, [] { Tap("LEFT"); }, 64);
  ButtonNamed(
      hud, "RIGHT", ">", {-120, 110}, {180, 160}, bottomRight, [] { Tap("RIGHT"); }, 64);

  // Pause screen: the run dimmed behind a framed box, as every dialog of the game.
  GameObject& pause = widgets::DialogBackdrop(canvasObject, "PauseScreen");
  // The menu component sits on the canvas, which stays active, rather than on the pause screen,
  // which is switched off below.
  auto& menu = canvasObject.AddComponent<PauseMenu>();
  Ref<PauseMenu> pauseMenu(menu);
  GameObject& pauseBox = widgets::DialogBox(pause, "Box", {0, -45}, {520, 440});
  Text& paused = widgets::Label(pauseBox, "Title", "PAUSED", {0, 160}, {480, 80}, 56);
  paused.bold = true;
  widgets::MakeButton(pauseBox, "ResumeGame", "RESUME", {0, 50}, {320, 72},
                      call(&GameplayController::ResumeGame), palette::kAccent, 30);
  widgets::MakeButton(pauseBox, "RestartGame", "RESTART", {0, -40}, {320, 72},
                      call(&GameplayController::RestartGame), palette::kButton, 30);
  // This button only asks. The run is left by the ExitGame button in the confirmation box, so
  // going to the menus from here takes two clicks.
  widgets::MakeButton(
      pauseBox, "AskExit", "EXIT", {0, -130}, {320, 72},
      [pauseMenu] {
        if (pauseMenu) pauseMenu->AskExit();
      },
      palette::kBad, 30);
  // Leaving from the pause screen pays nothing: the player is told before going.
  GameObject& confirm = widgets::DialogBackdrop(pause, "ExitConfirm");
  GameObject& box = widgets::DialogBox(confirm, "Box", {0, 0}, {720, 360});
  widgets::Label(box, "Title", "LEAVE THE RUN?", {0, 110}, {660, 70}, 48).bold = true;
  menu.exitConfirmText = &widgets::Label(box, "Message", "", {0, 30}, {680, 50}, 26);
  widgets::MakeButton(box, "ExitGame", "LEAVE", {-150, -90}, {240, 80},
                      call(&GameplayController::ExitGame), palette::kBad, 30);
  widgets::MakeButton(
      box, "CancelExit", "STAY", {150, -90}, {240, 80},
      [pauseMenu] {
        if (pauseMenu) pauseMenu->CancelExit();
      },
      palette::kButton, 30);
  // Switched off in its own right, not merely through its parent. Otherwise activating the pause
  // screen would bring up the question about leaving as well.
  confirm.SetActive(false);
  menu.exitConfirm = &confirm;
  pause.SetActive(false);
  controller.gamePauseScreen = &pause;

  // End-of-run screen, over the road where the run ended.
  Image& end = Panel(canvasObject, "GameEndScreen", {0, 0}, {kReferenceWidth, kReferenceHeight},
                     {0.5f, 0.5f}, {0.05f, 0.05f, 0.1f, 0.45f});
  Label(end.gameObject(), "Title", "RUN OVER", {0, 215}, {700, 80}, {0.5f, 0.5f}, 64);
  // A darker plate behind the figures keeps them legible over any scenery.
  Panel(end.gameObject(), "ResultsPlate", {0, 57}, {820, 190}, {0.5f, 0.5f}, {0, 0, 0, 0.5f})
      .raycastTarget = false;
  // The component sits on the end screen itself and is given the head-up display, which is a
  // sibling of that screen and not one of its children.
  auto& results = end.gameObject().AddComponent<RunResults>();
  results.hud = &hud;
  // Adds one line of figures and returns its value text. The caption spans x = -310 to -10 and is
  // aligned right, the value spans 10 to 310 and is aligned left, so both meet at a gap of 20 in
  // the middle whatever their length. Rows are 42 apart, and the plate (y = -38 to 152) covers all
  // four, from 140 down to -26.
  auto row = [&end](const std::string& name, const std::string& caption, float y) {
    Label(end.gameObject(), name + "Caption", caption, {-160, y}, {300, 40}, {0.5f, 0.5f}, 28,
          TextAnchor::MiddleRight);
    return &Label(end.gameObject(), name + "Text", "", {160, y}, {300, 40}, {0.5f, 0.5f}, 30,
                  TextAnchor::MiddleLeft);
  };
  results.distanceText = row("ResultDistance", "DISTANCE", 120);
  results.coinsText = row("ResultCoins", "COINS COLLECTED", 78);
  results.checkpointsText = row("ResultCheckpoints", "CHECKPOINTS", 36);
  results.bestText = row("ResultBest", "BEST DISTANCE", -6);
  Text& newBest =
      Label(end.gameObject(), "NewBest", "NEW BEST!", {300, -6}, {200, 40}, {0.5f, 0.5f}, 26);
  newBest.color = {1, 0.8f, 0.2f, 1};
  results.newBestMarker = &newBest.gameObject();
  ButtonNamed(end.gameObject(), "RestartGame", "PLAY AGAIN", {0, -80}, {360, 76}, {0.5f, 0.5f},
              call(&GameplayController::RestartGame));
  ButtonNamed(end.gameObject(), "ExitGame", "MAIN MENU", {0, -168}, {360, 76}, {0.5f, 0.5f},
              call(&GameplayController::ExitGame));
  // The store's offer, at the moment a player has just lost a run; taken once.
  Ref<EndlessUnlockController> unlock(end.gameObject().AddComponent<EndlessUnlockController>());
  Button& offer = ButtonNamed(end.gameObject(), "UnlockAllContent", "UNLOCK EVERYTHING", {0, -262},
                              {460, 70}, {0.5f, 0.5f}, [unlock] {
                                if (!unlock) return;
                                unlock->UnlockAllContent();
                                // The button is looked up by name because the handler is created
                                // before the button it belongs to exists. The string must match
                                // the name passed to ButtonNamed, and the button must stay a
                                // direct child of the end screen, or the offer would remain after
                                // it was taken.
                                if (Transform* self = unlock->transform().Find("UnlockAllContent"))
                                  self->gameObject().SetActive(false);
                              });
  // Replaces the standard button colour. The Image is found here because ButtonNamed puts the
  // Button on the panel's own object.
  offer.GetComponent<Image>()->color = {0.95f, 0.55f, 0.1f, 1};
  end.gameObject().SetActive(false);
  controller.gameEndScreen = &end.gameObject();

  // Loading overlay.
  Image& loading = Panel(canvasObject, "LoadingScreen", {0, 0}, {kReferenceWidth, kReferenceHeight},
                         {0.5f, 0.5f}, {0, 0, 0, 1});
  // The overlay is opaque and the last child added to the canvas, so it covers the head-up display
  // and the other screens while it is active.
  Label(loading.gameObject(), "Title", "LOADING...", {0, 0}, {600, 80}, {0.5f, 0.5f}, 48);
  loading.gameObject().SetActive(false);
  controller.loadingScreen = &loading.gameObject();
}

// --- World -----------------------------------------------------------------------------

struct LightingSet {
  // Becomes the name of the object that carries this set's sun.
  const char* name;
  const char* sky;
  Color sun;
  float intensity;
  // Serves as more than the fog: for the first set it is also the starting sky colour and the
  // camera's background, so distant road fades into the same colour as what lies behind it.
  Color fog;
};

// Index 0 city and desert, 1 beach, 2 jungle, 3 bridge.
constexpr std::array<LightingSet, 4> kLightingSets{{
    {"SunCity", "sky_city", {1, 0.96f, 0.88f, 1}, 1.0f, {0.7f, 0.72f, 0.75f, 1}},
    {"SunBeach", "sky_beach", {1, 0.9f, 0.7f, 1}, 1.15f, {0.62f, 0.8f, 0.95f, 1}},
    {"SunJungle", "sky_jungle", {0.8f, 1, 0.8f, 1}, 0.85f, {0.45f, 0.6f, 0.45f, 1}},
    {"SunBridge", "sky_bridge", {0.85f, 0.9f, 1, 1}, 0.95f, {0.55f, 0.65f, 0.8f, 1}},
}};

// The environment of each treadmill patch, in order along the road: every type appears, and
// a zone at the first patch of each stretch switches the lighting.
constexpr std::array<EnvPatchType, kPatchCount> kPatchEnvironments{
    EnvPatchType::City,   EnvPatchType::City,      EnvPatchType::Jungle,    EnvPatchType::Jungle,
    EnvPatchType::Bridge, EnvPatchType::NewDesert, EnvPatchType::NewDesert, EnvPatchType::Beach};

// Five layer pairs are switched off. Of layers 0, 8, 9 and 11, the traffic volumes (9) are left
// meeting only the traffic bodies (8), and the player's triggers (11) only the default layer (0).
// Traffic bodies still meet each other and layer 0. An object put on the wrong layer therefore
// gets no contacts at all from some of the others.
void SetUpLayers() {
  LayerMask::SetLayerName(kTrafficLayer, "Traffic");
  LayerMask::SetLayerName(kTrafficVolumeLayer, "TrafficCarVolume");
  LayerMask::SetLayerName(kPlayerTriggerLayer, "PlayerTriggers");
  // Traffic sensors look at traffic bodies only; the player's gates and pickups only at the player.
  for (int layer : {0, kTrafficVolumeLayer, kPlayerTriggerLayer})
    Physics::IgnoreLayerCollision(kTrafficVolumeLayer, layer);
  Physics::IgnoreLayerCollision(kTrafficLayer, kPlayerTriggerLayer);
  Physics::IgnoreLayerCollision(kPlayerTriggerLayer, kPlayerTriggerLayer);
}

}  // namespace

// Assembles the run in dependency order. The camera and the lighting sets come before the road,
// because the zones on the road's patches point at both, and the screens come after the
// controller, whose fields they fill.
void BuildEndlessScene() {
  SetUpLayers();

  // The run controller comes first, so its first frame (which spawns the car) runs before
  // everyone who looks the car up on theirs.
  GameObject& run = GameObject::Create("GameplayController");
  auto& music = run.AddComponent<AudioSource>();
  music.clip = MakeClip("music", "sounds/music.wav", 4.0f);
  music.loop = true;
  music.playOnAwake = true;
  music.volume = 0.5f;
  music.outputGroup = AudioGroup::Music;
  GameObject& spawn = GameObject::Create("SpawnPoint");
  // Lane 2 is the middle one of lanes 0 to 4. The camera rig starts in the same lane.
  spawn.transform().SetPosition({LaneX(2), 0, 0});
  auto& controller = run.AddComponent<GameplayController>();
  // Added in index order, so a car's place in the list is its PlayerCar index.
  for (int i = 0; i < kPlayerCarCount; ++i) controller.players.push_back(PlayerCar(i));
  controller.spawnPoint = &spawn.transform();
  controller.startGameplayTime = 20;
  controller.nextCheckpointDistance = 800;
  controller.checkpointPrefab = CheckpointGate();
  controller.levelFailedSfx = MakeClip("level_failed", "sounds/level_failed.wav", 1.4f);
  controller.GamePlaySfx = &music;
  run.AddComponent<AnalyticsBridge>();

  GameObject& laneRoot = GameObject::Create("Lanes");
  auto& lanes = laneRoot.AddComponent<LaneManager>();
  GameObject& trafficLanes = GameObject::Create("TrafficLanes");
  auto& pool = trafficLanes.AddComponent<Zt_TrafficPooling>();
  // One pass fills both lists, so index i means the same x for the lane manager and for the
  // traffic pool. Filled in different orders, traffic would drive in a lane other than the one its
  // index names.
  for (int i = 0; i < kLaneCount; ++i) {
    GameObject& lane = Child(laneRoot, "Lane" + std::to_string(i));
    lane.transform().SetPosition({LaneX(i), 0, 0});
    lanes.totalLanes.push_back(&lane.transform());
    GameObject& line = Child(trafficLanes, "Line" + std::to_string(i));
    line.transform().SetPosition({LaneX(i), 0, 0});
    pool.lines.push_back(&line.transform());
  }
  // The pool is given each prefab with the number of copies its template asks for.
  for (const TrafficTemplate& t : TrafficTemplates())
    pool.trafficCars.push_back({t.prefab, t.copies});
  pool.trafficSpawnDelay = 0.5f;
  GameObject& inputObject = GameObject::Create("InputManager");
  inputObject.AddComponent<ControlSource>();
  inputObject.AddComponent<InputManager>();

  // Camera rig: the follow camera moves the rig, the shake rides on the camera under it.
  GameObject& rig = GameObject::Create("CameraRig");
  // The same height and distance as follow.height and follow.distance below, measured from the
  // spawn point at z = 0, so the view starts where the follow camera is set to hold it. Change the
  // two places together.
  rig.transform().SetPosition({LaneX(2), 4.2f, -10.5f});
  GameObject& cameraObject = Child(rig, "Main Camera");
  cameraObject.tag = "MainCamera";
  auto& camera = cameraObject.AddComponent<Camera>();
  camera.fieldOfView = 60;
  // Lies 50 beyond the end of the fog at 650. Geometry has taken on the full fog colour before the
  // far plane cuts it off, so the cut does not show.
  camera.farClipPlane = 700;
  camera.clearFlags = CameraClearFlags::SolidColor;
  cameraObject.AddComponent<CameraShaker>();
  cameraObject.AddComponent<AudioSource>();  // the listener's ear
  auto& follow = rig.AddComponent<PlayerFollowCamera>();
  // Far and high enough that a car in an outer lane stays whole on screen: the camera
  // never follows sideways.
  follow.height = 4.2f;
  follow.distance = 10.5f;
  follow.yawAngle = 12;
  // Equal to the camera's starting field of view, so the view begins at the narrow end of the
  // range.
  follow.minFov = 60;
  follow.maxFov = 78;

  // Lighting sets, one active at a time.
  std::vector<GameplayLight> sets;
  // The suns share one direction and differ in colour and strength. Only the first is left active,
  // which must agree with the render settings below, as they are filled from set 0 too.
  for (size_t i = 0; i < kLightingSets.size(); ++i) {
    const LightingSet& s = kLightingSets[i];
    GameObject& sunObject = GameObject::Create(s.name);
    sunObject.transform().SetRotation(Quaternion::Euler(50, -30, 0));
    auto& sun = sunObject.AddComponent<Light>();
    sun.type = LightType::Directional;
    sun.color = s.sun;
    sun.intensity = s.intensity;
    sets.push_back(GameplayLight{s.sky, &sunObject, true, s.fog});
    sunObject.SetActive(i == 0);
  }
  RenderSettings& render = RenderSettings::Current();
  render.fog = true;
  render.fogMode = FogMode::Linear;
  // Linear fog grows evenly between the two distances: nothing at 120, half at 385 (265 of the 530
  // between them), full from 650 on.
  render.fogStartDistance = 120;
  render.fogEndDistance = 650;
  render.fogColor = kLightingSets[0].fog;
  render.skyColor = kLightingSets[0].fog;
  render.skybox = kLightingSets[0].sky;
  render.sun = sets[0].Light->GetComponent<Light>();
  camera.backgroundColor = kLightingSets[0].fog;

  // The treadmill: two patches behind the start, the rest ahead.
  GameObject& road = GameObject::Create("Road");
  auto& treadmill = road.AddComponent<EnvironmentRegenerator>();
  treadmill.patchLengthZ = kPatchLength;
  for (int i = 0; i < kPatchCount; ++i) {
    EnvPatchType type = kPatchEnvironments[i];
    // With i - 2 the patches lie at z = -200, -100, 0 and so on up to 500, so the car, which
    // spawns at 0, has road behind it as well as ahead. They are added to the treadmill in that
    // same order along the road.
    GameObject& patch =
        Instantiate(RoadPatch(i, static_cast<int>(type)), {0, 0, (i - 2) * kPatchLength},
                    Quaternion::identity(), &road.transform());
    treadmill.patches.push_back(&patch.transform());
    // A zone goes on patches 0, 2, 4, 5 and 7, where the type differs from the patch before. Patch
    // 0 gets one unconditionally: it has no predecessor in the array, and testing i first keeps
    // the index from reaching -1.
    if (i == 0 || kPatchEnvironments[i - 1] != type) {
      GameObject& zone = Child(patch, "EnvironmentZone");
      zone.layer = kPlayerTriggerLayer;
      auto& box = zone.AddComponent<BoxCollider>();
      box.isTrigger = true;
      // Five lanes of 3.5 plus 4 make 21.5, which is 2 metres past the outer lanes on each side,
      // so a car cannot pass the zone in any lane. With the centre below, the box spans z = 1 to 3
      // from the patch's origin.
      box.size = {kLaneCount * kLaneWidth + 4, 6, 2};
      box.center = {0, 1, 2};
      auto& changer = zone.AddComponent<FogChanger>();
      // Every zone gets all four sets, not just the one it switches to, so that it can turn off
      // whichever sun is lit.
      changer.Environmentlights = sets;
      changer.NextPatch = type;
      changer._camera = &camera;
    }
  }

  // Effects pool.
  ObjectPool::Create("Effects").Add(ExplosionEffect(), 4, 2.0f).Add(PickupEffect(), 8, 1.0f);

  BuildScreens(controller);

  // The autopilot object exists only when the run context asks for it, and it is created last,
  // after the controller, lanes and input it would work with.
  if (Engine::Current().GetService<RunContext>().autopilot)
    GameObject::Create("Autopilot").AddComponent<EndlessAutopilot>();
}

}  // namespace content
