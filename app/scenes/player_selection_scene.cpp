// "PlayerSelection": the garage's six cars one at a time, with their stats and prices; a
// car bought here is the garage's too.
#include "app/scenes/player_selection_scene.h"

#include <algorithm>
#include <string>

#include "app/scenes/car_model.h"
#include "app/scenes/garage_cars.h"
#include "app/scenes/loading_screen.h"
#include "app/scenes/menu_widgets.h"
#include "app/scenes/services_object.h"
#include "platform/render.h"
#include "race/kbr_player_selection.h"
#include "shell/currency_store.h"
#include "shell/kbr_save_load.h"
#include "shell/kbr_store_manager.h"
#include "shell/save_data.h"

using namespace engine;
using namespace content::widgets;

namespace content {

namespace {

// Rounds to the nearest whole percent: the cast drops the fraction, so 0.5 is added first, and
// 0.756 becomes 76.1 and then 76. The clamp keeps a stat outside 0 to 1 from giving a number below
// 0 or above 100.
int Percent(float stat) {
  return std::clamp(static_cast<int>(stat * 100 + 0.5f), 0, 100);
}

// A free car counts as owned whatever the save holds. A priced one is owned only when the save has
// an entry for it and that entry is false, so a save with fewer entries than cars leaves the later
// ones locked instead of reading past the end. `car` must already be a valid garage index.
bool OwnedInGarage(int car) {
  const std::vector<bool>& locked = SaveData::Instance->Player_Locked;
  return GarageCars()[car].price == 0 || (car < static_cast<int>(locked.size()) && !locked[car]);
}

// One ownership for both lists: a car the garage owns is unlocked in the saved car entries.
void ShareGarageOwnership() {
  // Entries are matched by name, not by position. The copy goes one way and only unlocks: a car
  // the garage doesn't own keeps whatever lock its saved entry has.
  std::vector<PlayerStats>& saved = SaveData::Instance->Players;
  bool changed = false;
  for (int i = 0; i < kCarCount; ++i) {
    if (!OwnedInGarage(i)) continue;
    for (PlayerStats& entry : saved)
      if (entry.Name == GarageCars()[i].name && entry.Lock) {
        entry.Lock = false;
        changed = true;
      }
  }
  // Saved once after the whole pass, and only if some lock really changed.
  if (changed) Kbr_SaveLoad::SaveProgress();
}

GameObject& BuildStage() {
  BuildShowroom({-1.2f, 2.4f, -8.5f}, {-1.2f, 0.6f, 0});

  GameObject& stage = GameObject::Create("Stage");
  stage.transform().SetPosition({-2.4f, 0, 0});
  Part(stage, "Platform", PrimitiveType::Cylinder, {0, 0.1f, 0}, {6.5f, 0.2f, 6.5f},
       MakeMaterial("platform", {0.3f, 0.32f, 0.38f, 1}));
  return stage;
}

// The caption and the bar share `y`, so a row moves as one. The caption, 160 wide round -110, ends
// at -30, where the bar, 200 wide round 70, begins. The returned image is the part the selection
// screen drives.
Image& StatBar(GameObject& panel, const std::string& name, const std::string& caption, float y) {
  Label(panel, name + "Caption", caption, {-110, y}, {160, 36}, 22, TextAnchor::MiddleLeft);
  return FillBar(panel, name, {70, y}, {200, 18}, palette::kAccent);
}

}  // namespace

// Works in order: services and saved progress, then the list of cars, then the widgets, which
// reach Kbr_PlayerSelection through Selection_UI. The component does the browsing and playing; the
// buttons here just pass clicks to it.
void BuildPlayerSelection() {
  AddServicesObject();
  // The cars' locks come from the progress record, so it is read here, before the screen
  // starts (the guarded initialisation does nothing more later).
  EnsureGameInitialized();
  // Needs the loaded save, and runs before the car list is made so that both records agree by
  // then.
  ShareGarageOwnership();

  GameObject& stage = BuildStage();
  GameObject& root = GameObject::Create("PlayerSelection");
  auto& selection = root.AddComponent<Kbr_PlayerSelection>();
  selection.PreviousScene = Scenes::LevelSelection;
  selection.NextScene = Scenes::Missions;
  // One entry per car in garage order. onBought below uses its car number directly as an index
  // into Player_Locked, so this order must not change.
  for (int i = 0; i < kCarCount; ++i) {
    const GarageCar& car = GarageCars()[i];
    GameObject& model =
        StageCar(stage, car, MakeMaterial(std::string(car.name) + "-body", ChosenPaint(i)),
                 MakeMaterial(std::string(car.name) + "-rims", ChosenRims(i)));
    model.transform().SetLocalEulerAngles({0, 150, 0});
    PlayerAttributes p;
    p.Name = car.name;
    p.Info = "LOCKED: " + std::to_string(car.price) + " COINS";
    p.PlayerObject = &model;
    p.Speed = Percent(car.speed);
    p.Handling = Percent(car.handling);
    p.Acceleration = Percent(car.acceleration);
    // A free car comes out unlocked and not for sale; an unowned car with a price of 500 comes out
    // locked and for sale at 500.
    p.Locked = !OwnedInGarage(i);
    p.UnlockThroughCoins = car.price > 0;
    p.CoinsPrice = car.price;
    selection.Players.push_back(p);
  }
  // The button handlers capture this handle by value and test it before each call, instead of
  // holding the local reference.
  Ref<Kbr_PlayerSelection> s(selection);
  Selection_Elements& ui = selection.Selection_UI;

  GameObject& canvas = MakeCanvas("PlayerSelectionCanvas");
  Label(canvas, "Title", "CHOOSE YOUR CAR", {0, 300}, {900, 70}, 48).bold = true;
  GameObject& coins = Panel(canvas, "Coins", {520, 300}, {210, 56}, palette::kPanel);
  CoinIcon(coins, {-75, 0}, 40);
  Text& coinText =
      Label(coins, "CoinText", std::to_string(CurrencyStore::Get()), {20, 0}, {150, 50}, 28);
  auto& assign = coins.AddComponent<AssignCoins>();
  assign.AllCoinTxt.push_back(&coinText);
  Ref<AssignCoins> a(assign);
  // Carries a purchase back to the garage's own list, saves it and refreshes the coin text. No
  // coins are taken here.
  selection.onBought = [a](int car) {
    std::vector<bool>& locked = SaveData::Instance->Player_Locked;
    if (car < static_cast<int>(locked.size())) locked[car] = false;
    Kbr_SaveLoad::SaveProgress();
    if (a) a->UpdateCointxt();
  };

  GameObject& card = Panel(canvas, "CarCard", {400, 20}, {420, 380}, palette::kPanel);
  Text& name = Label(card, "CarName", "", {0, 150}, {380, 60}, 40);
  name.bold = true;
  ui.NameText = &name;
  ui.Speed_Bar = &StatBar(card, "SpeedBar", "SPEED", 70);
  ui.Handling_Bar = &StatBar(card, "HandlingBar", "HANDLING", 20);
  ui.Acceleration_Bar = &StatBar(card, "AccelerationBar", "ACCELERATION", -30);
  Text& info = Label(card, "InfoText", "", {0, -90}, {380, 44}, 24);
  info.color = palette::kGold;
  ui.InfoText = &info;
  ui.PlayBtn = &MakeButton(
      card, "PlayBtn", "PLAY", {0, -150}, {300, 70},
      [s] {
        if (s) s->PlayLevel();
      },
      palette::kAccent, 34);
  // Lies exactly over the play button, same place and size, so the two must not be shown together.
  // It has no click handler of its own here.
  ui.BuyButton =
      &MakeButton(card, "BuyButton", "BUY", {0, -150}, {300, 70}, nullptr, palette::kGood, 34);

  // The previous and next fields take the whole object, not the button component, so an arrow can
  // be switched off entirely.
  ui.PrevBtn = &MakeButton(
                    canvas, "Previous", "<", {-560, 0}, {90, 110},
                    [s] {
                      if (s) s->Previous();
                    },
                    palette::kButton, 48)
                    .gameObject();
  ui.NextBtn = &MakeButton(
                    canvas, "Next", ">", {100, 0}, {90, 110},
                    [s] {
                      if (s) s->Next();
                    },
                    palette::kButton, 48)
                    .gameObject();
  MakeButton(
      canvas, "BackBtn", "BACK", {-520, -300}, {200, 70},
      [s] {
        if (s) s->BackBtn();
      },
      palette::kGrey, 26);

  // The purchase dialog: the coin button's first child is its price.
  GameObject& dialog = FullPanel(canvas, "PurchaseDialog", palette::kDim);
  GameObject& box = Panel(dialog, "Box", {0, 0}, {560, 300}, palette::kPanel);
  Label(box, "Title", "BUY THIS CAR?", {0, 95}, {500, 60}, 38).bold = true;
  Button& withCoins =
      MakeButton(box, "PurchaseButtonWithCoins", "", {0, 0}, {320, 80}, nullptr, palette::kGood);
  // Must be created before the coin icon: the other way round, the icon would come ahead of the
  // price among the button's children.
  Label(withCoins.gameObject(), "Price", "", {20, 0}, {220, 70}, 32).bold = true;
  CoinIcon(withCoins.gameObject(), {-110, 0}, 44);
  ui.PurchaseButtonWithCoins = &withCoins;
  GameObject* dialogObject = &dialog;
  Ref<GameObject> d(dialogObject);
  // Closing only hides the dialog, so the same one can be opened again.
  MakeButton(
      box, "ClosePurchase", "NOT NOW", {0, -100}, {220, 60},
      [d] {
        if (d) d->SetActive(false);
      },
      palette::kGrey, 24);
  ui.PurchaseDialog = &dialog;
  dialog.SetActive(false);

  LoadingScreenParts loading = BuildLoadingScreen(canvas);
  ui.LoadingScreen = loading.screen;
  ui.FillBar = loading.bar;
}

}  // namespace content
