/*
 * Builds the car menu scene in code: a turntable stage with the garage's cars, one canvas of
 * screens and dialogs, and the table of tracks on offer. BuildCarMenu creates the MenuManager
 * first, and the build functions then store references to their panels, labels and buttons in its
 * fields. Clicks run the other way, through callbacks that call the manager's handlers, so layout,
 * captions and prices are decided here and behaviour there. Order matters: the tournament manager
 * must exist before its screen is built, and the coin label before it is registered for updates.
 * The track functions near the end read the same table by index.
 */
#include "app/scenes/car_menu_scene.h"

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "app/scenes/avatars.h"
#include "app/scenes/car_model.h"
#include "app/scenes/car_models.h"
#include "app/scenes/garage_cars.h"
#include "app/scenes/menu_widgets.h"
#include "app/scenes/pictures.h"
#include "app/scenes/services_object.h"
#include "app/scenes/store_pages.h"
#include "app/scenes/tournament_catalogue.h"
#include "app/scenes/tournament_selection_panel.h"
#include "platform/render.h"
#include "shell/kbr_store_manager.h"
#include "shell/menu_manager.h"
#include "shell/text_entry.h"

using namespace engine;
using namespace content::widgets;

namespace content {

namespace {

// One row of the track table. A price of 0 makes the track unlocked from the start. The
// environment counts from 1, so lookups in the arrays below subtract 1.
struct TrackEntry {
  const char* name;
  int environment;  // 1..4
  RaceType raceType;
  AIDifficulty difficulty;
  int laps;
  int aiCount;
  int price;
};

// Ordered by environment number less one: index 2, SNOW, belongs to environment 3. The free race
// screen pairs these captions with TrackPicture(i + 1), so reordering them would put a name beside
// the wrong picture.
const char* const kEnvironmentNames[] = {"CITY", "DESERT", "SNOW", "COAST"};
// Every track races one of the four circuits: its length is the circuit's (the centre line
// of assets/tracks/track1..4.json).
const char* const kCircuitLengths[] = {"2.1 KM", "2.8 KM", "2.8 KM", "1.9 KM"};

// A row's position is its identity: TrackSceneName turns index 4, Neon Avenue, into "Track05".
// Inserting a row in the middle would therefore shift the scene names of the rows after it. The
// row count must match kCarMenuTracks, because a row left out would be zero-filled, and
// environment 0 has no entry in kCircuitLengths.
const TrackEntry kTracks[kCarMenuTracks] = {
    {"Downtown Loop", 1, RaceType::Circuit, AIDifficulty::Easy, 2, 3, 0},
    {"Dune Run", 2, RaceType::Circuit, AIDifficulty::Easy, 2, 3, 500},
    {"Frost Bite", 3, RaceType::TimeTrial, AIDifficulty::Easy, 1, 0, 750},
    {"Harbour Sprint", 4, RaceType::SpeedTrap, AIDifficulty::Easy, 2, 3, 1000},
    {"Neon Avenue", 1, RaceType::LapKnockout, AIDifficulty::Medium, 4, 4, 1250},
    {"Canyon Pass", 2, RaceType::Checkpoints, AIDifficulty::Medium, 1, 3, 1500},
    {"Glacier Ring", 3, RaceType::Circuit, AIDifficulty::Medium, 3, 4, 1750},
    {"Cliffside", 4, RaceType::Elimination, AIDifficulty::Medium, 4, 4, 2000},
    {"Night Market", 1, RaceType::Drift, AIDifficulty::Medium, 2, 3, 2500},
    {"Oasis Circuit", 2, RaceType::Circuit, AIDifficulty::Hard, 3, 5, 3000},
    {"Avalanche", 3, RaceType::Checkpoints, AIDifficulty::Hard, 1, 4, 3500},
    {"Lighthouse Bay", 4, RaceType::LapKnockout, AIDifficulty::Hard, 5, 5, 4000},
    {"Skyline", 1, RaceType::SpeedTrap, AIDifficulty::Hard, 2, 5, 4500},
    {"Sandstorm", 2, RaceType::Elimination, AIDifficulty::Hard, 5, 5, 5000},
    {"Polar Night", 3, RaceType::Drift, AIDifficulty::Hard, 3, 4, 6000},
    {"Sunset Strip", 4, RaceType::Circuit, AIDifficulty::Hard, 4, 5, 7500},
};

// These two feed both the captions on the customize screen and the prices handed to the manager,
// so the shown and the stored price cannot drift apart.
constexpr int kPaintPrice = 300;
constexpr int kRimPrice = 200;

// Runs parallel to kRaceTypeCaptions. These strings are also the argument of SetRaceType and the
// value that marks the chosen button, so they must stay in the spelling the manager expects, while
// the captions can change freely. BuildFree has the count of seven written into its loop.
const char* const kRaceTypeButtons[] = {"Circuit",     "LapKnockout", "TimeTrial", "SpeedTrap",
                                        "Checkpoints", "Elimination", "Drift"};
const char* const kRaceTypeCaptions[] = {"CIRCUIT",     "KNOCKOUT",    "TIME TRIAL", "SPEED TRAP",
                                         "CHECKPOINTS", "ELIMINATION", "DRIFT"};

// The sprite carries a name and nothing else; no picture is attached here.
SpriteRef MakeSprite(const std::string& name) {
  auto s = std::make_shared<Sprite>();
  s->name = name;
  return s;
}

// Fills menu.menuVehicles in the order of GarageCars() and menu.menuTracks in the order of
// kTracks, so an index into either list matches the row it came from.
void BuildStage(MenuManager& menu) {
  BuildShowroom({0, 2.6f, -8.5f}, {0, 0.9f, 0});

  GameObject& turntable = GameObject::Create("Turntable");
  turntable.transform().SetLocalScale({1, 1, 1});
  Part(turntable, "Platform", PrimitiveType::Cylinder, {0, 0.1f, 0}, {6.5f, 0.2f, 6.5f},
       MakeMaterial("platform", {0.3f, 0.32f, 0.38f, 1}));

  for (const GarageCar& car : GarageCars()) {
    MenuVehicle v;
    v.name = car.name;
    v.carNameSprite = MakeSprite(std::string("name-") + car.name);
    v.resourceName = car.resource;
    v.price = car.price;
    v.unlocked = car.price == 0;
    // The materials are made per car and named after it, so two cars do not share paint. The same
    // pair goes to the menu entry and to StageCar, which gives the manager hold of what the model
    // was staged with.
    v.vehicleBody = MakeMaterial(std::string(car.name) + "-body", car.body);
    v.VehicleRims = MakeMaterial(std::string(car.name) + "-rims", car.rims);
    v.speed = car.speed;
    v.acceleration = car.acceleration;
    v.handling = car.handling;
    v.braking = car.braking;
    // All the cars are staged on the one turntable at build time, and the entry keeps a reference
    // to its model so that the manager can reach it later.
    GameObject& model = StageCar(turntable, car, v.vehicleBody, v.VehicleRims);
    model.transform().SetLocalEulerAngles({0, 150, 0});
    v.vehicle = Ref<GameObject>(model);
    menu.menuVehicles.push_back(std::move(v));
  }
  for (int i = 0; i < kCarMenuTracks; ++i) {
    MenuTrack t = MenuTrackOf(i);
    // Needs sceneName and trackNo from MenuTrackOf. The sprite name is unique per track, but the
    // picture follows the circuit: Track01 and Track05 both use TrackPicture(1).
    t.image = PictureSprite("track-" + t.sceneName, TrackPicture(t.trackNo), kTrackPictureWidth,
                            kTrackPictureHeight);
    menu.menuTracks.push_back(std::move(t));
  }
}

// Wires a button to a menu handler through a checked reference.
template <class F>
std::function<void()> Call(MenuManager& menu, F f) {
  // The callback holds a Ref rather than the bare reference, so a click that arrives after the
  // menu is gone does nothing. The handler f is copied into the callback too, so whatever it
  // captures has to outlive this call.
  Ref<MenuManager> m(menu);
  return [m, f] {
    if (m) f(*m);
  };
}

// Makes a zero-sized child and then stretches it over its parent, so the size passed to Child does
// not matter. The result is an empty container whose reference the manager keeps as one screen.
GameObject& Screen(GameObject& canvas, const std::string& name) {
  GameObject& go = Child(canvas, name, {0, 0}, {0, 0});
  go.GetComponent<RectTransform>()->Stretch();
  return go;
}

void BuildTopBar(GameObject& canvas, MenuManager& menu) {
  // Sits directly on the canvas and not inside a screen, so switching screens leaves it in place.
  // Centred at y 320 and 80 high, it covers y 280 to 360.
  GameObject& bar = Panel(canvas, "TopBar", {0, 320}, {1280, 80}, {0, 0, 0, 0.5f});
  menu.menuState = Label(bar, "MenuState", "", {0, 0}, {600, 70}, 40);
  menu.menuState->bold = true;
  // Calls the same Settings handler as the dialog's CLOSE button, so that one handler has to serve
  // both opening and closing.
  MakeButton(bar, "Settings", "SETTINGS", {-540, 0}, {180, 56},
             Call(menu, [](MenuManager& m) { m.Settings(); }), palette::kGrey, 22);
  CoinIcon(bar, {420, 0}, 40);
  menu.playerCurrency = Label(bar, "Coins", "0", {550, 0}, {180, 60}, 32, TextAnchor::MiddleLeft);
}

// The button objects carry the name of the handler they call, not their caption: GARAGE is the
// object "VehicleSelect". Renaming a caption therefore leaves the object's name untouched.
void BuildMain(GameObject& canvas, MenuManager& menu) {
  GameObject& panel = Screen(canvas, "MainPanel");
  Label(panel, "Heading", "CHOOSE YOUR RIDE", {0, 230}, {800, 70}, 44).bold = true;
  MakeButton(panel, "VehicleSelect", "GARAGE", {0, -200}, {360, 100},
             Call(menu, [](MenuManager& m) { m.VehicleSelect(); }), palette::kAccent, 44);
  MakeButton(panel, "LoadPrevScene", "MAIN MENU", {-470, -290}, {240, 64},
             Call(menu, [](MenuManager& m) { m.LoadPrevScene(); }), palette::kGrey, 24);
  MakeButton(panel, "OnClickRateUsBtn", "RATE US", {310, -290}, {200, 64},
             Call(menu, [](MenuManager& m) { m.OnClickRateUsBtn(); }), palette::kGrey, 22);
  MakeButton(panel, "OnClickMoreGameBtn", "MORE GAMES", {520, -290}, {200, 64},
             Call(menu, [](MenuManager& m) { m.OnClickMoreGameBtn(); }), palette::kGrey, 22);
  menu.mainPanel = Ref<GameObject>(panel);
}

// A plain floor under a screen of panels side by side, so the turntable's car does not peek
// through the gaps between them; the top bar stays uncovered.
void Floor(GameObject& screen) {
  // Covers y -360 to 280, which ends exactly at the top bar's lower edge. Callers add it before
  // their other widgets so that it lies beneath them, and turning raycastTarget off keeps it from
  // catching clicks.
  Panel(screen, "Floor", {0, -40}, {1280, 640}, palette::kBackdrop)
      .GetComponent<Image>()
      ->raycastTarget = false;
}

// The garage and the mode screen lead back to each other; MAIN MENU is the way out of
// that pair.
void BackAndHome(GameObject& panel, MenuManager& menu) {
  // The two buttons stand side by side: BACK ends at x -510 and MAIN MENU begins at -500.
  MakeButton(panel, "Back", "BACK", {-570, -300}, {120, 56},
             Call(menu, [](MenuManager& m) { m.Back(); }), palette::kGrey, 22);
  MakeButton(panel, "MainMenuBtn", "MAIN MENU", {-415, -300}, {170, 56},
             Call(menu, [](MenuManager& m) { m.MainMenuBtn(); }), palette::kGrey, 22);
}

void BuildVehicleSelect(GameObject& canvas, MenuManager& menu) {
  GameObject& panel = Screen(canvas, "VehicleSelectPanel");
  // A reference to the manager's own struct, so the assignments below land directly in the menu.
  // The labels start empty because their text depends on the car being shown.
  VehicleWidgets& w = menu.vehicleWidgets;
  MakeButton(panel, "PreviousArrow", "<", {-570, 20}, {90, 120},
             Call(menu, [](MenuManager& m) { m.PreviousArrow(); }), palette::kGrey, 60);
  MakeButton(panel, "NextArrow", ">", {570, 20}, {90, 120},
             Call(menu, [](MenuManager& m) { m.NextArrow(); }), palette::kGrey, 60);
  w.name = Label(panel, "VehicleName", "", {0, 235}, {600, 70}, 52);
  w.name->bold = true;
  w.nameImage = MakeImage(panel, "VehicleNameImage", {0, 195}, {320, 6}, palette::kAccent);

  GameObject& stats = Panel(panel, "Stats", {-450, -150}, {340, 200}, {0, 0, 0, 0.45f});
  const char* statNames[] = {"SPEED", "ACCELERATION", "HANDLING", "BRAKING"};
  // Pointers to the manager's fields let one loop create the four bars. The order must match
  // statNames, or a bar would appear beside another stat's label. The rows fall at y 70, 25, -20
  // and -65.
  Ref<Image>* bars[] = {&w.speedBar, &w.accelerationBar, &w.handlingBar, &w.brakingBar};
  for (int i = 0; i < 4; ++i) {
    float y = 70.0f - 45.0f * i;
    Label(stats, std::string(statNames[i]) + "Label", statNames[i], {-80, y}, {170, 36}, 18,
          TextAnchor::MiddleLeft);
    *bars[i] =
        FillBar(stats, std::string(statNames[i]) + "Bar", {75, y}, {160, 16}, palette::kAccent);
  }

  // Above the tallest car's roof on the turntable.
  GameObject& lock = Panel(panel, "LockImage", {0, 160}, {170, 44}, palette::kBad);
  Label(lock, "Text", "LOCKED", {0, 0}, {170, 44}, 24).bold = true;
  w.lockImage = Ref<GameObject>(lock);
  w.price = Label(panel, "Price", "", {0, -190}, {300, 50}, 34);
  w.price->color = palette::kGold;

  // The manager keeps references to this button and the next two because they share space: SELECT
  // covers x -130 to 130, overlapping BUY at 20 to 240 and FREE UNLOCK at -240 to -20. SELECT
  // therefore cannot be shown together with either of them.
  w.buyButton =
      Ref<GameObject>(MakeButton(panel, "Buy", "BUY", {130, -270}, {220, 72},
                                 Call(menu, [](MenuManager& m) { m.Buy(); }), palette::kGood, 30)
                          .gameObject());
  w.unlockButton = Ref<GameObject>(
      MakeButton(panel, "unlockCar", "FREE UNLOCK", {-130, -270}, {220, 72},
                 Call(menu, [](MenuManager& m) { m.unlockCar(); }), palette::kButton, 24)
          .gameObject());
  w.selectButton = Ref<GameObject>(
      MakeButton(panel, "ChooseVehicle", "SELECT", {0, -270}, {260, 80},
                 Call(menu, [](MenuManager& m) { m.ChooseVehicle(); }), palette::kAccent, 34)
          .gameObject());
  MakeButton(panel, "Customize", "CUSTOMIZE", {450, -270}, {220, 64},
             Call(menu, [](MenuManager& m) { m.Customize(); }), palette::kButton, 24);
  // Made without a handler at first, because the handler needs a reference to this button's own
  // object, which exists only once MakeButton has returned.
  Button& unlockAll = MakeButton(panel, "unlockAllCars", "UNLOCK ALL CARS", {450, -190}, {220, 56},
                                 nullptr, palette::kGrey, 18);
  Ref<GameObject> unlockAllObject(unlockAll.gameObject());
  // Passes the button's object along with the call, the same way the car offer passes its panel,
  // so unlockAllCars knows which object it was called from.
  unlockAll.onClick.AddListener(
      Call(menu, [unlockAllObject](MenuManager& m) { m.unlockAllCars(unlockAllObject.get()); }));
  menu.unlockAllCarBtn = unlockAllObject;
  BackAndHome(panel, menu);
  menu.vehicleSelectPanel = Ref<GameObject>(panel);
}

void BuildModeSelect(GameObject& canvas, MenuManager& menu) {
  GameObject& panel = Screen(canvas, "ModeSelectionPanel");
  Label(panel, "Heading", "SELECT MODE", {0, 230}, {800, 70}, 44).bold = true;
  const std::pair<const char*, const char*> modes[] = {{"Career", "CAREER"},
                                                       {"Free", "FREE RACE"},
                                                       {"Endless", "ENDLESS"},
                                                       {"Tournament", "TOURNAMENT"}};
  for (int i = 0; i < 4; ++i) {
    // Copied into a string that the callback owns. It is the key the manager receives, while the
    // caption is for display: "Free" is shown as FREE RACE. The buttons are centred at x -450,
    // -150, 150 and 450.
    std::string mode = modes[i].first;
    MakeButton(panel, "OnClickModeBtn(" + mode + ")", modes[i].second, {-450.0f + 300.0f * i, -190},
               {270, 120}, Call(menu, [mode](MenuManager& m) { m.OnClickModeBtn(mode); }),
               i == 2 ? palette::kAccent : palette::kButton, 32);
  }
  BackAndHome(panel, menu);
  menu.ModeSelectionPanel = Ref<GameObject>(panel);
}

// The track card of a mode panel: details, lock, price, arrows, buy and race.
void BuildTrackCard(GameObject& panel, MenuManager& menu, TrackWidgets& w, Vector2 at) {
  // Serves both the career and the free race screen; w decides which set of widgets gets filled.
  // The arrows, BUY and RACE call the same handlers from either card, and the garage shares the
  // first two as well, so the manager has to tell from its own state what is being browsed or
  // bought.
  GameObject& card = Panel(panel, "TrackCard", at, {480, 470}, palette::kPanel);
  w.image = MakeImage(card, "TrackImage", {0, 150},
                      {float(kTrackPictureWidth), float(kTrackPictureHeight)}, palette::kText);
  w.name = Label(card, "TrackName", "", {0, 55}, {460, 50}, 34);
  w.name->bold = true;
  // Rows tight enough to leave the buttons below some room.
  const char* rows[] = {"LENGTH", "RACE", "LAPS", "RIVALS", "AI", "BEST"};
  // Parallel to rows, in the same order. The rows run from y 10 down to -145 in steps of 31, so
  // the last one ends at -161, just above the top of the RACE and BUY buttons at -174.
  Ref<Text>* values[] = {&w.length, &w.raceType, &w.laps, &w.aiCount, &w.aiDifficulty, &w.bestTime};
  for (int i = 0; i < 6; ++i) {
    float y = 10.0f - 31.0f * i;
    Label(card, std::string(rows[i]) + "Label", rows[i], {-120, y}, {180, 32}, 20,
          TextAnchor::MiddleLeft);
    *values[i] = Label(card, std::string(rows[i]) + "Value", "", {110, y}, {220, 32}, 20,
                       TextAnchor::MiddleRight);
  }
  GameObject& lock = Panel(card, "LockImage", {0, 150}, {200, 56}, palette::kBad);
  Label(lock, "Text", "LOCKED", {0, 0}, {200, 56}, 28).bold = true;
  w.lockImage = Ref<GameObject>(lock);
  w.price = Label(card, "Price", "", {-110, -202}, {200, 44}, 30);
  w.price->color = palette::kGold;
  // The arrows sit on the picture's edges, inside the card.
  MakeButton(card, "PreviousArrow", "<", {-185, 150}, {60, 110},
             Call(menu, [](MenuManager& m) { m.PreviousArrow(); }), palette::kGrey, 44);
  MakeButton(card, "NextArrow", ">", {185, 150}, {60, 110},
             Call(menu, [](MenuManager& m) { m.NextArrow(); }), palette::kGrey, 44);
  w.buyButton =
      Ref<GameObject>(MakeButton(card, "Buy", "BUY", {110, -202}, {200, 56},
                                 Call(menu, [](MenuManager& m) { m.Buy(); }), palette::kGood, 28)
                          .gameObject());
  // Covers x -130 to 130 and so overlaps BUY, which begins at x 10. Both are kept as references so
  // that the manager can show the one that applies.
  w.raceButton =
      Ref<GameObject>(MakeButton(card, "Play", "RACE", {0, -202}, {260, 56},
                                 Call(menu, [](MenuManager& m) { m.Play(); }), palette::kAccent, 32)
                          .gameObject());
}

// Reuses the shared track card, centred, and fills menu.careerTrack. With nothing beside the card,
// this screen does without the floor that the free race screen lays down.
void BuildCareer(GameObject& canvas, MenuManager& menu) {
  GameObject& panel = Screen(canvas, "CareerModePanel");
  BuildTrackCard(panel, menu, menu.careerTrack, {0, -20});
  MakeButton(panel, "Back", "BACK", {-570, -300}, {120, 56},
             Call(menu, [](MenuManager& m) { m.Back(); }), palette::kGrey, 22);
  menu.CareerModePanel = Ref<GameObject>(panel);
}

// One option button: its object name (the handler), caption and the value it picks.
struct Option {
  std::string name, caption, value;
};

// A titled row of option buttons; each joins `into`, so the menu can mark the chosen one.
void OptionRow(GameObject& parent, const std::string& title, float y,
               const std::vector<Option>& buttons, float width,
               const std::function<std::function<void()>(int)>& handler,
               std::vector<OptionButton>& into, int fontSize = 16) {
  // The title also names the label object, so the untitled second row of race types gets an object
  // called just "Label".
  Label(parent, title + "Label", title, {-250, y}, {180, 40}, 20, TextAnchor::MiddleLeft);
  for (size_t i = 0; i < buttons.size(); ++i) {
    // The handler argument is a factory: it is called here once per button with the button's index
    // and returns the callback to install. Buttons are laid out from x -110 with gaps of 8, so
    // with width 60 the first centres are -80, -12 and 56.
    Button& b = MakeButton(parent, buttons[i].name, buttons[i].caption,
                           {-110.0f + (width + 8) * static_cast<float>(i) + width / 2, y},
                           {width, 40}, handler(static_cast<int>(i)), palette::kButton, fontSize);
    // Appends without clearing, which lets two rows feed one list; the race types rely on this.
    into.push_back({buttons[i].value, Ref<Image>(b.GetComponent<Image>())});
  }
}

void BuildFree(GameObject& canvas, MenuManager& menu) {
  GameObject& panel = Screen(canvas, "FreeModePanel");
  Floor(panel);
  BuildTrackCard(panel, menu, menu.freeTrack, {-340, -20});
  GameObject& tuning = Panel(panel, "Tuning", {290, -20}, {640, 470}, palette::kPanel);
  FreeRaceOptions& o = menu.freeOptions;
  // The manager gets the same colours the buttons are drawn with, so a button that loses its mark
  // returns to its original look.
  o.normalColor = palette::kButton;
  o.chosenColor = palette::kAccent;
  std::vector<Option> laps, rivals, difficulty, worlds;
  // The handlers take the index from 0, while caption and value hold the number itself: three laps
  // is the button "AdjustLaps(2)" with the value "3".
  for (int i = 0; i < 5; ++i) {
    std::string n = std::to_string(i + 1);
    laps.push_back({"AdjustLaps(" + std::to_string(i) + ")", n, n});
    rivals.push_back({"AdjustAiCount(" + std::to_string(i) + ")", n, n});
  }
  // Two different offsets apply here. The handler's argument starts at 2, so EASY is
  // AdjustAiDifficulty(2), while the enum value starts at 1. The object name and the callback
  // further down must use the same i + 2.
  const char* levels[] = {"EASY", "MEDIUM", "HARD"};
  for (int i = 0; i < 3; ++i)
    difficulty.push_back({"AdjustAiDifficulty(" + std::to_string(i + 2) + ")", levels[i],
                          AIDifficultyName(static_cast<AIDifficulty>(i + 1))});
  for (int i = 0; i < 4; ++i) {
    // The handler receives the index from 0, but the stored value is the environment number from
    // 1: DESERT calls SetEnviromentTrackNumber(1) and is marked by "2". The picture at the same
    // index shows that environment.
    worlds.push_back({"SetEnviromentTrackNumber(" + std::to_string(i) + ")", kEnvironmentNames[i],
                      std::to_string(i + 1)});
    o.sceneryPictures.push_back(PictureSprite("scenery-" + std::to_string(i + 1),
                                              TrackPicture(i + 1), kTrackPictureWidth,
                                              kTrackPictureHeight));
  }
  // Capturing menu by reference is enough for the factory, since OptionRow runs it during this
  // call. The click callback that it returns holds its own checked reference from Call.
  OptionRow(
      tuning, "LAPS", 190, laps, 60,
      [&menu](int i) { return Call(menu, [i](MenuManager& m) { m.AdjustLaps(i); }); }, o.laps);
  OptionRow(
      tuning, "RIVALS", 135, rivals, 60,
      [&menu](int i) { return Call(menu, [i](MenuManager& m) { m.AdjustAiCount(i); }); }, o.rivals);
  OptionRow(
      tuning, "AI", 80, difficulty, 110,
      [&menu](int i) { return Call(menu, [i](MenuManager& m) { m.AdjustAiDifficulty(i + 2); }); },
      o.aiDifficulty);
  // Seven race types do not fit one line, so they are split into four and three. At width 95, four
  // buttons reach x 294, inside the panel's half width of 320.
  for (int row = 0; row < 2; ++row) {
    std::vector<Option> part;
    // The upper bound stops the second row at index 6; without the std::min it would read an
    // eighth entry that the arrays do not have.
    for (int i = row * 4; i < std::min(7, row * 4 + 4); ++i)
      part.push_back({std::string("SetRaceType(") + kRaceTypeButtons[i] + ")", kRaceTypeCaptions[i],
                      kRaceTypeButtons[i]});
    OptionRow(
        tuning, row == 0 ? "RACE TYPE" : "", 25.0f - 50.0f * row, part, 95,
        [&menu, row](int i) {
          // Turns the position within the row back into the table index: row 1, button 1 gives 5,
          // "Elimination". The string is copied into the callback, because row and i are gone by
          // the time of a click.
          std::string type = kRaceTypeButtons[row * 4 + i];
          return Call(menu, [type](MenuManager& m) { m.SetRaceType(type); });
        },
        o.raceType, 12);  // "CHECKPOINTS" and "ELIMINATION" fit their buttons
  }
  OptionRow(
      tuning, "SCENERY", -85, worlds, 95,
      [&menu](int i) { return Call(menu, [i](MenuManager& m) { m.SetEnviromentTrackNumber(i); }); },
      o.scenery);
  MakeButton(panel, "Back", "BACK", {-570, -300}, {120, 56},
             Call(menu, [](MenuManager& m) { m.Back(); }), palette::kGrey, 22);
  menu.FreeModePanel = Ref<GameObject>(panel);
}

// The tournament screen is built from the catalogue passed in, so the TournamentManager has to be
// set up before this call.
void BuildEndlessAndTournament(GameObject& canvas, MenuManager& menu,
                               const TournamentManager& catalogue) {
  GameObject& endless = Screen(canvas, "EndlessModePanel");
  Label(endless, "Heading", "ENDLESS HIGHWAY", {0, 200}, {800, 70}, 44).bold = true;
  menu.EndlessModePanel = Ref<GameObject>(endless);

  GameObject& tournament = Screen(canvas, "TournamentModePanel");
  Floor(tournament);
  Label(tournament, "Heading", "TOURNAMENT", {0, 230}, {800, 70}, 44).bold = true;
  Label(tournament, "Info", "Eight racers, three knockout rounds, one prize.", {0, 170}, {900, 50},
        26);
  MakeButton(tournament, "Back", "BACK", {-570, -300}, {120, 56},
             Call(menu, [](MenuManager& m) { m.Back(); }), palette::kGrey, 22);
  BuildTournamentSelection(tournament, catalogue);
  menu.TournamentModePanel = Ref<GameObject>(tournament);
}

void BuildCustomize(GameObject& canvas, MenuManager& menu) {
  GameObject& panel = Screen(canvas, "CustomizePanel");
  GameObject& box = Panel(panel, "Options", {0, -215}, {900, 200}, palette::kPanel);
  Label(box, "PaintLabel", "PAINT  (" + std::to_string(kPaintPrice) + ")", {-330, 55}, {220, 40},
        22, TextAnchor::MiddleLeft);
  const auto paints = PaintChoices();
  // The index is the link between the swatch and its colour: button i shows paints[i], passes i to
  // SetPaint and is marked by the value i as text. The swatches are centred 75 apart from x -150,
  // so the third is at 0.
  for (int i = 0; i < static_cast<int>(paints.size()); ++i)
    menu.customize.paintButtons.push_back(
        {std::to_string(i),
         Ref<Image>(*MakeButton(box, "SetPaint(" + std::to_string(i) + ")", "",
                                {-150.0f + 75.0f * i, 55}, {64, 52},
                                Call(menu, [i](MenuManager& m) { m.SetPaint(i); }), paints[i])
                         .GetComponent<Image>())});
  Label(box, "RimsLabel", "RIMS  (" + std::to_string(kRimPrice) + ")", {-330, -10}, {220, 40}, 22,
        TextAnchor::MiddleLeft);
  const auto rims = RimChoices();
  for (int i = 0; i < static_cast<int>(rims.size()); ++i)
    menu.customize.rimButtons.push_back(
        {std::to_string(i),
         Ref<Image>(*MakeButton(box, "SetRims(" + std::to_string(i) + ")", "",
                                {-150.0f + 75.0f * i, -10}, {64, 52},
                                Call(menu, [i](MenuManager& m) { m.SetRims(i); }), rims[i])
                         .GetComponent<Image>())});
  Label(box, "TotalLabel", "TOTAL", {-330, -70}, {220, 40}, 22, TextAnchor::MiddleLeft);
  menu.customize.total = Label(box, "Total", "0", {-150, -70}, {160, 40}, 26);
  menu.customize.total->color = palette::kGold;
  // Shares the Buy handler with the garage and the track cards; here the purchase concerns the
  // chosen paint and rims.
  MakeButton(box, "Buy", "BUY", {330, -10}, {180, 72}, Call(menu, [](MenuManager& m) { m.Buy(); }),
             palette::kGood, 30);
  MakeButton(panel, "Back", "BACK", {-570, -300}, {120, 56},
             Call(menu, [](MenuManager& m) { m.Back(); }), palette::kGrey, 22);
  // Copies of the very lists the swatches were drawn from, in the same order, so the index a
  // button sends picks the colour the player saw.
  menu.customize.paints.assign(paints.begin(), paints.end());
  menu.customize.rims.assign(rims.begin(), rims.end());
  menu.customize.paintPrice = kPaintPrice;
  menu.customize.rimPrice = kRimPrice;
  menu.customizePanel = Ref<GameObject>(panel);
}

void BuildSettings(GameObject& canvas, MenuManager& menu) {
  GameObject& panel = DialogBackdrop(canvas, "SettingsPanel");
  GameObject& box = DialogBox(panel, "Box", {0, -20}, {760, 520});
  SettingsWidgets& w = menu.settingsWidgets;
  // Adds just the caption on the left; the controls of the row are placed separately at the same
  // y. It captures box by reference, which is fine as it is used only while this function runs.
  auto row = [&box](const char* title, float y) {
    Label(box, std::string(title) + "Label", title, {-230, y}, {240, 44}, 24,
          TextAnchor::MiddleLeft);
  };
  row("VOLUME", 190);
  // The argument is a direction, -1 here and 1 on the other button. The new value appears through
  // w.volume, which starts empty.
  MakeButton(box, "AdjustVolume(-1)", "-", {20, 190}, {60, 52},
             Call(menu, [](MenuManager& m) { m.AdjustVolume(-1); }), palette::kGrey, 32);
  w.volume = Label(box, "Volume", "", {130, 190}, {140, 44}, 26);
  MakeButton(box, "AdjustVolume(1)", "+", {240, 190}, {60, 52},
             Call(menu, [](MenuManager& m) { m.AdjustVolume(1); }), palette::kGrey, 32);
  row("GRAPHICS", 115);
  const char* levels[] = {"LOW", "MEDIUM", "HIGH"};
  for (int i = 0; i < 3; ++i)
    w.graphicLevels.push_back(
        {std::to_string(i),
         Ref<Image>(*MakeButton(box, "SetGraphicLevel(" + std::to_string(i) + ")", levels[i],
                                {-40.0f + 115.0f * i, 115}, {105, 50},
                                Call(menu, [i](MenuManager& m) { m.SetGraphicLevel(i); }),
                                palette::kButton, 18)
                         .GetComponent<Image>())});
  // Right of the chosen HIGH's ring and tick, inside the box.
  w.graphicLevel = Label(box, "GraphicLevel", "", {315, 115}, {120, 44}, 18);
  row("AUTO ACCEL.", 40);
  MakeButton(box, "ToggleAutoAcceleration", "TOGGLE", {50, 40}, {160, 50},
             Call(menu, [](MenuManager& m) { m.ToggleAutoAcceleration(); }), palette::kButton, 20);
  w.autoAcceleration = Label(box, "AutoAcceleration", "", {200, 40}, {120, 44}, 24);
  row("CONTROLS", -35);
  for (int i = 0; i < 2; ++i) {
    // The same string goes into the object name, the handler's argument and the value that marks
    // the chosen button, so the three always agree.
    std::string type = i == 0 ? "Touch" : "Tilt";
    Button& b = MakeButton(box, "SetControlType(" + type + ")", i == 0 ? "TOUCH" : "TILT",
                           {10.0f + 150.0f * i, -35}, {140, 50},
                           Call(menu, [type](MenuManager& m) { m.SetControlType(type); }),
                           palette::kButton, 20);
    w.controlTypes.push_back({type, Ref<Image>(*b.GetComponent<Image>())});
  }
  w.controlType = Label(box, "ControlType", "", {310, -35}, {120, 44}, 22);
  row("NAME", -110);
  GameObject& field =
      Panel(box, "PlayerNameField", {110, -110}, {340, 56}, {0.05f, 0.05f, 0.1f, 1});
  field.AddComponent<Button>();
  auto& input = field.AddComponent<InputField>();
  input.characterLimit = 16;
  Text& shown = Label(field, "Text", "", {0, 0}, {320, 50}, 26);
  // The text entry sits on the same object as the input field and needs both references: the field
  // that holds the text and the label that displays it.
  auto& entry = field.AddComponent<TextEntry>();
  entry.field = Ref<InputField>(input);
  entry.label = Ref<Text>(shown);
  Ref<MenuManager> m(menu);
  // The name goes to the manager when an edit ends, not at each keystroke. The subscription holds
  // a checked reference, so an event that fires after the menu is gone is ignored.
  input.onEndEdit.Subscribe([m](const std::string& name) {
    if (m) m->SetPlayerName(name);
  });
  w.playerName = Ref<InputField>(input);
  Ref<TextEntry> entryRef(entry);
  MakeButton(
      box, "Settings", "CLOSE", {0, -205}, {220, 60},
      [m, entryRef] {
        // Focus is released before Settings is called, so the text entry is no longer active when
        // the dialog changes. This needs two references, which is why the callback is written out
        // here and does not use Call.
        if (entryRef) entryRef->Focus(false);
        if (m) m->Settings();
      },
      palette::kGood);
  menu.settingsPanel = Ref<GameObject>(panel);
}

// One dialog serves all of the manager's prompts: title and message start empty, and what OK means
// is decided in AcceptPrompt. The reference to CANCEL lets the manager control that button
// separately.
void BuildPrompt(GameObject& canvas, MenuManager& menu) {
  GameObject& panel = DialogBackdrop(canvas, "PromptPanel");
  GameObject& box = DialogBox(panel, "Box", {0, 0}, {720, 340});
  menu.prompt.title = Label(box, "Title", "", {0, 110}, {680, 60}, 38);
  menu.prompt.title->bold = true;
  menu.prompt.message = Label(box, "Message", "", {0, 20}, {680, 80}, 26);
  MakeButton(box, "AcceptPrompt", "OK", {-130, -100}, {220, 70},
             Call(menu, [](MenuManager& m) { m.AcceptPrompt(); }), palette::kGood, 30);
  menu.prompt.cancelButton = Ref<GameObject>(
      MakeButton(box, "ClosePromptPanel", "CANCEL", {130, -100}, {220, 70},
                 Call(menu, [](MenuManager& m) { m.ClosePromptPanel(); }), palette::kBad, 28)
          .gameObject());
  // Switched off once its contents are in place, so the scene starts without the dialog showing.
  panel.SetActive(false);
  menu.promptPanel = Ref<GameObject>(panel);
}

void BuildLoading(GameObject& canvas, MenuManager& menu) {
  GameObject& panel = FullPanel(canvas, "LoadingPanel", {0.05f, 0.06f, 0.09f, 1});
  Label(panel, "Text", "LOADING...", {0, 40}, {600, 80}, 48).bold = true;
  menu.loadingBar = FillBar(panel, "LoadingBar", {0, -60}, {700, 28}, palette::kAccent);
  menu.loadingPanel = Ref<GameObject>(panel);
}

// Builds both offers; cars selects the unlock call, the caption and the close button's name. The
// handler string only names the button object and does not choose what is called, so callers must
// pass a handler and a flag that match.
GameObject& Offer(GameObject& canvas, MenuManager& menu, const std::string& name,
                  const std::string& title, const std::string& text, const std::string& handler,
                  bool cars) {
  GameObject& panel = DialogBackdrop(canvas, name);
  GameObject& box = DialogBox(panel, "Box", {0, 0}, {720, 380});
  Label(box, "Title", title, {0, 130}, {680, 60}, 40).bold = true;
  Label(box, "Text", text, {0, 50}, {680, 60}, 26);
  // Both callbacks capture this reference: the unlock call receives the panel through it, and NO
  // THANKS hides the panel directly without involving the manager.
  Ref<GameObject> self(panel);
  MakeButton(box, handler, cars ? "UNLOCK ALL CARS" : "UNLOCK ALL TRACKS", {0, -50}, {400, 80},
             Call(menu,
                  [self, cars](MenuManager& m) {
                    if (cars)
                      m.unlockAllCars(self.get());
                    else
                      m.unlockAllTracks(self.get());
                  }),
             palette::kAccent, 28);
  MakeButton(
      box, cars ? "CloseCarOffer" : "CloseTrackOffer", "NO THANKS", {0, -145}, {240, 56},
      [self] {
        if (self) self->SetActive(false);
      },
      palette::kGrey, 22);
  panel.SetActive(false);
  return panel;
}

}  // namespace

// Counts from 1 and pads to two digits: index 0 gives "Track01" and index 9 gives "Track10". The
// buffer holds any int, and snprintf would cut the text rather than overrun it.
std::string TrackSceneName(int index) {
  char scene[24];
  std::snprintf(scene, sizeof scene, "Track%02d", index + 1);
  return scene;
}

MenuTrack MenuTrackOf(int index) {
  // The row index is clamped so that the table is not read out of bounds. Index 4, for example,
  // yields Neon Avenue on environment 1, with length "2.1 KM", scene "Track05" and price 1250, and
  // so starts locked.
  const TrackEntry& track = kTracks[std::clamp(index, 0, kCarMenuTracks - 1)];
  MenuTrack t;
  t.name = track.name;
  t.trackLength = kCircuitLengths[track.environment - 1];
  t.trackNo = track.environment;
  t.sceneName = TrackSceneName(index);
  t.raceType = track.raceType;
  t.aiDifficulty = track.difficulty;
  t.laps = track.laps;
  t.aiCount = track.aiCount;
  t.price = track.price;
  t.unlocked = track.price == 0;
  return t;
}

// An index outside the table falls back to environment 1 and is not clamped to the nearest row, so
// 16 gives 1 although the last row races on environment 4.
int TrackNumberOf(int index) {
  return index >= 0 && index < kCarMenuTracks ? kTracks[index].environment : 1;
}

// Returns the name of the row's difficulty, so index 0 gives the name for Easy. An index outside
// the table gets "Medium", so callers need no range check of their own.
std::string TrackDifficultyOf(int index) {
  return index >= 0 && index < kCarMenuTracks ? AIDifficultyName(kTracks[index].difficulty)
                                              : "Medium";
}

void BuildCarMenu() {
  AddServicesObject();
  GameObject& controller = GameObject::Create("CarMenuController");
  auto& menu = controller.AddComponent<MenuManager>();
  // The starting state is set before any widget exists, and the manager is then passed by
  // reference through all the builders below, which fill in the rest of its fields.
  menu.state = MenuManager::State::Main;
  menu.rateUsUrl = AppStorePage();
  menu.moreGamesUrl = PublisherStorePage();
  menu.buttonSound = Ref<AudioSource>(controller.AddComponent<AudioSource>());
  menu.buttonSound->clip = MakeClip("button", "", 0.1f);
  BuildStage(menu);

  GameObject& canvas = MakeCanvas("CarMenuCanvas");
  BuildTopBar(canvas, menu);
  BuildMain(canvas, menu);
  BuildVehicleSelect(canvas, menu);
  BuildModeSelect(canvas, menu);
  BuildCareer(canvas, menu);
  BuildFree(canvas, menu);
  // The tournament manager keeps its own root alive across scene loads.
  GameObject& tournaments = GameObject::Create("TournamentManager");
  // Returns the manager whose tournaments the next call lays out as a selection, so these two
  // lines cannot be swapped. The avatar pictures are handed over for the player's own entry.
  TournamentManager& catalogue = AddTournamentManager(tournaments, AvatarSprites());
  BuildEndlessAndTournament(canvas, menu, catalogue);
  BuildCustomize(canvas, menu);
  BuildSettings(canvas, menu);
  BuildPrompt(canvas, menu);
  menu.CarOfferPanel =
      Ref<GameObject>(Offer(canvas, menu, "CarOfferPanel", "ALL CARS",
                            "Every car in the garage, at once!", "unlockAllCars", true));
  menu.TrackOfferPanel =
      Ref<GameObject>(Offer(canvas, menu, "TrackOfferPanel", "ALL TRACKS",
                            "Race every track right away!", "unlockAllTracks", false));
  // Built last on the canvas and with an opaque background, so that the loading screen can cover
  // the screens and dialogs made before it.
  BuildLoading(canvas, menu);

  // Coin labels that follow the menu's coin updates.
  GameObject& coins = GameObject::Create("CoinLabels");
  // Relies on BuildTopBar having set playerCurrency. A further coin label would have to be added
  // to this list in order to follow the updates.
  auto& assign = coins.AddComponent<AssignCoins>();
  assign.AllCoinTxt.push_back(menu.playerCurrency);
}

}  // namespace content
