/*
 * Puts the main menu scene together: a showroom behind, a canvas with the menu's buttons, and
 * dialog overlays on top. One Kbr_MainMenu joins them: the builders fill its fields and lists with
 * the objects they make, and many button handlers call back into it. Handlers that need a built
 * object capture a Ref and test it before use. The order of the builders matters: the controller
 * comes first because they fill it, the top bar comes before the profile panel that opens from its
 * portrait, and the overlays come after the buttons they must cover.
 */
#include "app/scenes/main_menu_scene.h"

#include <memory>
#include <string>
#include <vector>

#include "app/scenes/avatars.h"
#include "app/scenes/main_menu_showroom.h"
#include "app/scenes/menu_widgets.h"
#include "app/scenes/pictures.h"
#include "app/scenes/player_settings_page.h"
#include "app/scenes/services_object.h"
#include "app/scenes/store_pages.h"
#include "platform/render.h"
#include "platform/scene_manager.h"
#include "platform/time.h"
#include "shell/display_settings.h"
#include "shell/kbr_main_menu.h"
#include "shell/kbr_store_manager.h"
#include "shell/owned_items.h"
#include "shell/rate_us.h"
#include "shell/save_data.h"
#include "shell/store_script.h"
#include "shell/text_entry.h"

using namespace engine;
using namespace content::widgets;

namespace content {

namespace {

// In the race's order of the saved choice: buttons, tilt, steering wheel.
const char* const kCarControlNames[] = {"BUTTONS", "TILT", "STEERING"};

// A row of the table below. BuildStore copies it into a VirtualItem for the store manager; `key`
// does double duty, naming the owned item and, after "icon-", the icon's picture.
struct StoreItem {
  const char* name;
  const char* key;
  int price;
  int amount;
  bool keptForGood;
};
// A nitro pack starts three endless runs with a booster; a shield takes one hit of a run;
// turbo lengthens every booster for good.
const StoreItem kStoreItems[] = {{"NITRO PACK", OwnedItems::kNitro, 300, 3, false},
                                 {"SHIELD", OwnedItems::kShield, 500, 1, false},
                                 {"TURBO", OwnedItems::kTurbo, 800, 1, true}};

// A centred dialog box on a dimmed overlay; returns the box.
GameObject& Dialog(GameObject& overlay, Vector2 size, const std::string& title) {
  // The title hangs from the box's top edge: in a box 560 high it is centred at 235, so its 60
  // units end 15 below the edge at 280. Other content should stay below 205 there.
  GameObject& box = DialogBox(overlay, "Box", {0, 0}, size);
  Label(box, "Title", title, {0, size.y / 2 - 45}, {size.x - 40, 60}, 40).bold = true;
  return box;
}

// Returns the button that opens the store (wired once the store exists).
Button& BuildTopBar(GameObject& canvas, Kbr_MainMenu& menu) {
  // Centred at 320 and 80 high, the bar spans 280 to 360, which is exactly the top edge of the
  // 720-high canvas.
  GameObject& bar = Panel(canvas, "TopBar", {0, 320}, {1280, 80}, {0, 0, 0, 0.45f});
  Button& avatar =
      MakeButton(bar, "showAvatarPanel", "", {-590, 0}, {64, 64}, nullptr, palette::kText);
  // Its click is wired with the avatar panel.
  menu.userAvatarImg.push_back(avatar.GetComponent<Image>());
  menu.userName.push_back(
      Label(bar, "PlayerName", "Player", {-400, 0}, {300, 60}, 32, TextAnchor::MiddleLeft));
  CoinIcon(bar, {380, 0}, 40);
  menu.coinsText.push_back(
      Label(bar, "Coins", "0", {500, 0}, {160, 60}, 32, TextAnchor::MiddleLeft));
  Button& openStore =
      MakeButton(bar, "OpenStore", "+", {600, 0}, {56, 56}, nullptr, palette::kGood, 36);
  // Under the balance it adds to. Greyed out while no video is ready.
  Ref<Kbr_MainMenu> m(menu);
  // The caption is made from kRewardedVideoCoins, so it follows the constant. The button's top is
  // at 270, which leaves 10 units below the bar.
  Button& watch = MakeButton(
      canvas, "WatchRewardedVideo",
      "WATCH AD: +" + std::to_string(Kbr_MainMenu::kRewardedVideoCoins) + " COINS", {470, 245},
      {280, 50},
      [m] {
        if (m) m->WatchRewardedVideo();
      },
      palette::kGold, 17);
  // MakeButton takes no caption colour, so the caption is found by its child name and darkened to
  // read on the gold plate. If there is no such child, the button is left as it is.
  if (Transform* caption = watch.transform().Find("Caption"))
    caption->GetComponent<Text>()->color = {0.08f, 0.09f, 0.12f, 1};
  menu.rewardedVideoBtn = Ref<Selectable>(watch);
  return openStore;
}

// Wires a button to a panel once both exist. The buttons are made before the panels so that the
// panels draw over them, so they start with a null handler and get their click here. It only
// opens; closing is left to the panel's own button.
void OpensPanel(Button& button, GameObject& panel) {
  Ref<GameObject> target(panel);
  button.onClick.AddListener([target] {
    if (target) target->SetActive(true);
  });
}

// Resetting cannot be undone: the settings' RESET PROGRESS only opens this question.
GameObject& BuildResetDialog(GameObject& settings, Kbr_MainMenu& menu) {
  GameObject& overlay = DialogBackdrop(settings, "ResetDialog");
  GameObject& box = Dialog(overlay, {700, 340}, "RESET PROGRESS?");
  Label(box, "Warning", "Cars, tracks and settings start over. Coins stay.", {0, 30}, {660, 50},
        24);
  Ref<Kbr_MainMenu> m(menu);
  Ref<GameObject> self(overlay);
  MakeButton(
      box, "ConfirmReset", "YES, RESET", {-140, -90}, {240, 70},
      [m, self] {
        if (self) self->SetActive(false);
        if (!m) return;
        m->ResetSaveData();
        // The screen shows the fresh record at once.
        m->setAvtarValues();
        // Read after ResetSaveData, so the index passed is the fresh record's; a copy taken before
        // the reset would hand the old choice back.
        m->SelectCarControls(SaveData::Instance->CarControlIndex);
        m->CheckSound();
      },
      palette::kBad);
  MakeButton(
      box, "CancelReset", "NO", {140, -90}, {240, 70},
      [self] {
        if (self) self->SetActive(false);
      },
      palette::kGood);
  overlay.SetActive(false);
  return overlay;
}

// Returns the overlay hidden, for the caller to wire to its button. The sound and control buttons
// go through the menu, while the full-screen button calls display_settings directly and needs no
// handle. The reset question and the player settings are built on this overlay.
GameObject& BuildSettings(GameObject& canvas, Kbr_MainMenu& menu) {
  GameObject& overlay = DialogBackdrop(canvas, "SettingsPanel");
  GameObject& box = Dialog(overlay, {760, 560}, "SETTINGS");
  Ref<Kbr_MainMenu> m(menu);
  Label(box, "AudioLabel", "AUDIO", {-220, 150}, {220, 50}, 30);
  Button& on = MakeButton(box, "MusicOn", "ON", {40, 150}, {160, 64}, [m] {
    if (m) m->MusicOn();
  });
  Button& off = MakeButton(box, "MusicOff", "OFF", {220, 150}, {160, 64}, [m] {
    if (m) m->MusicOff();
  });
  // The plates' pictures tell the chosen one; a white tint shows them as drawn.
  menu.OnBtnImg = on.GetComponent<Image>();
  menu.OffBtnImg = off.GetComponent<Image>();
  menu.OnBtnImg->color = palette::kText;
  menu.OffBtnImg->color = palette::kText;
  Label(box, "ControlsLabel", "CAR CONTROLS", {0, 60}, {600, 50}, 30);
  // The index i ties three things together: the caption in kCarControlNames, the number sent to
  // SelectCarControls and the place in CarControlBtns. Changing one order means changing them all.
  // The buttons sit at x -230, 0 and 230; at 210 wide they leave gaps of 20.
  for (int i = 0; i < 3; ++i) {
    Button& b = MakeButton(
        box, "SelectCarControls(" + std::to_string(i) + ")", kCarControlNames[i],
        {-230.0f + 230.0f * i, -10}, {210, 70},
        [m, i] {
          if (m) m->SelectCarControls(i);
        },
        palette::kGrey);
    // The menu tints these green or white: dark captions read on both.
    if (Transform* caption = b.transform().Find("Caption"))
      caption->GetComponent<Text>()->color = {0.08f, 0.09f, 0.12f, 1};
    menu.CarControlBtns.push_back(Ref<GameObject>(b.gameObject()));
  }
  // Kept in the settings, unlike F11's switch for this run; a headless run only records it.
  MakeButton(
      box, "ToggleFullScreen", "FULL SCREEN", {170, -120}, {300, 64},
      [] { display_settings::SetFullScreen(!Screen::fullScreen()); }, palette::kGrey);
  // Built on the overlay, not in the box: a sibling made after the box draws over all of it,
  // including the buttons added to the box further down.
  Ref<GameObject> confirm(BuildResetDialog(overlay, menu));
  MakeButton(
      box, "AskResetProgress", "RESET PROGRESS", {-170, -120}, {300, 64},
      [confirm] {
        if (confirm) confirm->SetActive(true);
      },
      palette::kBad);
  Ref<GameObject> more(BuildPlayerSettings(overlay));
  MakeButton(
      box, "OpenPlayerSettings", "SOUND, WINDOW, KEYS", {-170, -215}, {300, 64},
      [more] {
        if (more) more->SetActive(true);
      },
      palette::kButton, 20);
  Ref<GameObject> panel(overlay);
  MakeButton(
      box, "CloseSettings", "CLOSE", {170, -215}, {300, 64},
      [m, panel] {
        if (m) m->CloseSettings();
        if (panel) panel->SetActive(false);
      },
      palette::kGood);
  overlay.SetActive(false);
  return overlay;
}

// Fills the menu's avatar lists and links the name field to it. Must run after BuildTopBar: the
// button that opens this panel is found through userAvatarImg, and with that list empty no opening
// click is wired.
void BuildAvatarPanel(GameObject& canvas, Kbr_MainMenu& menu) {
  GameObject& overlay = DialogBackdrop(canvas, "AvatarPanel");
  GameObject& box = Dialog(overlay, {820, 560}, "PROFILE");
  menu.avatarPanel = Ref<GameObject>(overlay);
  Ref<Kbr_MainMenu> m(menu);
  Image& large = MakeImage(box, "AvatarLarge", {-250, 40}, {200, 200}, palette::kText);
  menu.avatarL = Ref<GameObject>(large.gameObject());
  for (int i = 0; i < kAvatarCount; ++i) {
    SpriteRef small = AvatarSprites()[i];
    // avtarImgLarge and avatarsSmallBtn each get one entry per turn, so the same index i means the
    // same avatar in both lists and in selectAvatar.
    menu.avtarImgLarge.push_back(
        PictureSprite("avatar-large-" + std::to_string(i), AvatarPicture(i)));
    Vector2 pos{-50.0f + 130.0f * i, 90};
    // The marker is the button's first child, drawn behind the picture's caption.
    Button& b = MakeButton(
        box, "selectAvatar(" + std::to_string(i) + ")", "", pos, {110, 110},
        [m, i] {
          if (m) m->selectAvatar(i);
        },
        palette::kText);
    b.GetComponent<Image>()->sprite = small;
    Image& marker = MakeImage(b.gameObject(), "Selected", {0, -62}, {110, 10}, palette::kGold);
    // Only the first avatar starts marked; the saved choice is selected anew each time the panel
    // is opened from the top bar.
    marker.gameObject().SetActive(i == 0);
    menu.avatarsSmallBtn.push_back(Ref<GameObject>(b.gameObject()));
  }
  Label(box, "NameLabel", "YOUR NAME", {150, -20}, {400, 40}, 26);
  GameObject& fieldObject =
      Panel(box, "NameInputField", {150, -80}, {400, 64}, {0.05f, 0.05f, 0.1f, 1});
  fieldObject.AddComponent<Button>();
  auto& field = fieldObject.AddComponent<InputField>();
  field.characterLimit = 16;
  Text& shown = Label(fieldObject, "Text", "", {0, 0}, {380, 60}, 30);
  // The typed name is carried by a Text on an inactive object, so it is not drawn; the visible
  // label is a separate one. The text entry and the menu receive this same Text, so the name can
  // pass from the field to the menu.
  GameObject& typedHolder = Child(fieldObject, "Typed", {0, 0}, {0, 0});
  Text& typed = typedHolder.AddComponent<Text>();
  typedHolder.SetActive(false);
  auto& entry = fieldObject.AddComponent<TextEntry>();
  entry.field = Ref<InputField>(field);
  entry.label = Ref<Text>(shown);
  entry.typed = Ref<Text>(typed);
  menu.nameInputfield = Ref<GameObject>(fieldObject);
  menu.inputText = Ref<Text>(typed);
  Ref<GameObject> panel(overlay);
  Ref<TextEntry> entryRef(entry);
  // The panel opens on the saved choice, so closing it unchanged changes nothing.
  Ref<InputField> fieldRef(field);
  GameObject* opener = menu.userAvatarImg.empty() ? nullptr : &menu.userAvatarImg[0]->gameObject();
  if (auto* open = opener ? opener->GetComponent<Button>() : nullptr)
    open->onClick.AddListener([m, fieldRef] {
      if (!m) return;
      // The default name is no one's typing: the field starts empty then.
      const std::string& name = SaveData::Instance->userName;
      if (fieldRef) fieldRef->SetText(name == SaveData().userName ? "" : name);
      // Done before the panel is shown, so it does not open on a choice left over from an earlier
      // visit.
      m->selectAvatar(SaveData::Instance->avatarIndex);
      m->showAvatarPanel();
    });
  MakeButton(
      box, "CloseAvatarPanel", "SAVE", {0, -210}, {240, 64},
      [m, panel, entryRef] {
        if (entryRef) entryRef->Focus(false);
        if (m) m->CloseAvatarPanel();
        if (panel) panel->SetActive(false);
      },
      palette::kGood);
  overlay.SetActive(false);
}

// Two behaviours share the store's overlay: StoreScript takes the unlocks, free coins and links,
// Kbr_StoreManager the item purchases and the closing. After adding coins, buying an item or
// closing, the handlers also have the menu bring its own balance up to date, since its label is a
// separate one.
GameObject& BuildStore(GameObject& canvas, Kbr_MainMenu& menu) {
  GameObject& overlay = DialogBackdrop(canvas, "StorePanel");
  GameObject& box = Dialog(overlay, {1100, 620}, "STORE");
  auto& script = overlay.AddComponent<StoreScript>();
  auto& manager = overlay.AddComponent<Kbr_StoreManager>();
  script.rateUsUrl = AppStorePage();
  script.moreGamesUrl = PublisherStorePage();
  Ref<StoreScript> s(script);
  Ref<Kbr_StoreManager> sm(manager);
  Ref<Kbr_MainMenu> m(menu);

  // One balance on the store: both behaviours write the same label.
  CoinIcon(box, {-470, 245}, 36);
  script.Cointxt = Label(box, "Cointxt", "0", {-380, 245}, {140, 50}, 30, TextAnchor::MiddleLeft);
  manager.Coins = script.Cointxt;

  Label(box, "UnlocksLabel", "UNLOCKS", {-300, 170}, {400, 40}, 28);
  const std::pair<const char*, const char*> unlocks[] = {
      {"OnClickRemoveAdsBtn", "REMOVE ADS"},
      {"OnClickUnlockLevels", "ALL TRACKS"},
      {"OnClickUnlockCars", "ALL CARS"},
      {"OnClickUnlockEverythingBtn", "EVERYTHING"}};
  for (int i = 0; i < 4; ++i) {
    // The handler's name is both the object's name and the key the click compares. A name that
    // matches none of the three tests falls through to unlocking everything, so a new row needs
    // its own branch. The string is captured by value, so the click does not depend on this loop's
    // variable.
    std::string name = unlocks[i].first;
    MakeButton(box, name, unlocks[i].second, {-300, 105.0f - 75.0f * i}, {360, 62}, [s, name] {
      if (!s) return;
      if (name == "OnClickRemoveAdsBtn")
        s->OnClickRemoveAdsBtn();
      else if (name == "OnClickUnlockLevels")
        s->OnClickUnlockLevels();
      else if (name == "OnClickUnlockCars")
        s->OnClickUnlockCars();
      else
        s->OnClickUnlockEverythingBtn();
    });
  }

  Label(box, "CoinsLabel", "FREE COINS", {250, 170}, {400, 40}, 28);
  // The i++ in the position steps x through 130, 255 and 380 for the three amounts. The buttons
  // are 115 wide, so a fourth at 505 would end at 562.5, past the box's edge at 550.
  int i = 0;
  for (int amount : kAddCoinsAmounts) {
    MakeButton(
        box, "OnClickAddCoins(" + std::to_string(amount) + ")", "+" + std::to_string(amount),
        {130.0f + 125.0f * i++, 105}, {115, 62},
        [s, m, amount] {
          if (s) s->OnClickAddCoins(amount);
          if (m) m->UpdateCurrency();  // the top bar shows through the store's backdrop
        },
        palette::kGood);
  }

  Label(box, "ItemsLabel", "ITEMS", {250, 40}, {400, 40}, 28);
  // id is the row in kStoreItems, the number sent to PurchaseVirtualItem and the place in
  // VirtualItems, as the items are pushed in order. The bound 3 has to follow the table's length.
  for (int id = 0; id < 3; ++id) {
    const StoreItem& item = kStoreItems[id];
    Button& b = MakeButton(
        box, "PurchaseVirtualItem(" + std::to_string(id) + ")", "", {130.0f + 125.0f * id, -50},
        {115, 130},
        [sm, m, id] {
          if (sm) sm->PurchaseVirtualItem(id);
          if (m) m->UpdateCurrency();
        },
        palette::kGrey);
    MakeImage(b.gameObject(), "Icon", {0, 20}, {44, 44}, palette::kText).preserveAspect = true;
    // Name, Price and Owned start empty. The manager is given the button and not these labels, so
    // they have to be found as the button's children, and their names should be kept.
    Label(b.gameObject(), "Name", "", {0, -20}, {115, 30}, 16);
    Label(b.gameObject(), "Price", "", {0, -48}, {115, 30}, 20);
    // What the player has of it already.
    Label(b.gameObject(), "Owned", "", {0, 52}, {115, 22}, 14).color = {0.45f, 1, 0.55f, 1};
    manager.VirtualItems.push_back(
        VirtualItem{item.name, item.key, item.price, item.amount,
                    PictureSprite(std::string("icon-") + item.key, StoreIconPicture(item.key),
                                  kIconPictureSize),
                    Ref<Button>(b), item.keptForGood});
  }

  MakeButton(
      box, "OnClickRateUsBtn", "RATE US", {-300, -230}, {200, 56},
      [s] {
        if (s) s->OnClickRateUsBtn();
      },
      palette::kGrey, 22);
  MakeButton(
      box, "OnClickMoreGameBtn", "MORE GAMES", {-80, -230}, {200, 56},
      [s] {
        if (s) s->OnClickMoreGameBtn();
      },
      palette::kGrey, 22);
  MakeButton(
      box, "CloseStore", "CLOSE", {300, -230}, {220, 60},
      [sm, m] {
        if (sm) sm->CloseStore();
        if (m) {
          m->UpdateCurrency();
          m->CheckSound();
        }
      },
      palette::kBad);
  overlay.SetActive(false);
  return overlay;
}

// The overlay is handed to the menu as HelpScreen, which the HELP button switches on. This builder
// does not set it inactive, unlike those of the settings and the store.
void BuildHelp(GameObject& canvas, Kbr_MainMenu& menu) {
  GameObject& overlay = DialogBackdrop(canvas, "HelpScreen");
  GameObject& box = Dialog(overlay, {1040, 660}, "HOW TO PLAY");
  const char* lines[] = {
      "Press PLAY, pick a car in the garage, then a mode.",
      "CAREER: win each track to open the next one.",
      "FREE RACE: any open track, your laps, rivals and difficulty.",
      "ENDLESS: switch lanes through traffic, grab coins, beat the clock.",
      "TOURNAMENT: eight racers, knockout rounds, a prize for the final.",
      "Spend coins on cars, tracks, paint and rims.",
  };
  for (int i = 0; i < 6; ++i)
    Label(box, "Line" + std::to_string(i), lines[i], {0, 215.0f - 42.0f * i}, {980, 44}, 24);
  // The controls as the window reads them (the same keys work on every screen).
  Label(box, "ControlsTitle", "CONTROLS", {0, -50}, {600, 44}, 30).bold = true;
  const std::pair<const char*, const char*> controls[] = {
      {"KEYBOARD", "Arrows steer  -  Enter confirms  -  Esc: back, pause  -  F11: full screen"},
      {"MOUSE", "Click the buttons  -  hold the on-screen < > arrows to change lane"},
      {"GAMEPAD", "D-pad or left stick steer  -  A, Start confirm  -  B, Back: back, pause"},
  };
  for (int i = 0; i < 3; ++i) {
    float y = -95.0f - 40.0f * i;
    Label(box, std::string("Controls") + controls[i].first, controls[i].first, {-400, y}, {180, 40},
          22, TextAnchor::MiddleLeft)
        .bold = true;
    Label(box, std::string("Controls") + controls[i].first + "Keys", controls[i].second, {90, y},
          {800, 40}, 20, TextAnchor::MiddleLeft);
  }
  Ref<GameObject> panel(overlay);
  MakeButton(
      box, "CloseHelp", "GOT IT", {0, -270}, {240, 60},
      [panel] {
        if (panel) panel->SetActive(false);
      },
      palette::kGood);
  menu.HelpScreen = Ref<GameObject>(overlay);
}

void BuildOffer(GameObject& canvas, Kbr_MainMenu& menu) {
  GameObject& overlay = DialogBackdrop(canvas, "OfferPanel");
  GameObject& box = Dialog(overlay, {760, 460}, "SPECIAL OFFER");
  Label(box, "Offer", "Unlock every car and track, and remove all ads!", {0, 60}, {700, 60}, 28);
  Ref<Kbr_MainMenu> m(menu);
  MakeButton(
      box, "UnlockAllContent", "UNLOCK EVERYTHING", {0, -50}, {420, 80},
      [m] {
        if (m) m->UnlockAllContent();
      },
      palette::kAccent, 30);
  Ref<GameObject> panel(overlay);
  MakeButton(
      box, "CloseOffer", "NO THANKS", {0, -160}, {240, 56},
      [panel, m] {
        if (panel) panel->SetActive(false);
        // The background is built inactive in BuildMainMenu, so declining the offer brings it up.
        // It is looked up through the menu at click time and skipped if unset.
        if (m && m->bgObject) m->bgObject->SetActive(true);
      },
      palette::kGrey, 22);
  overlay.SetActive(false);
  menu.offerPanel = Ref<GameObject>(overlay);
}

// The RateUs behaviour sits on a root of its own, with the visible body as a child, so the body
// can be hidden while the behaviour stays active.
void BuildRateUs(GameObject& canvas, Kbr_MainMenu& menu) {
  GameObject& root = Child(canvas, "RateUsDialog", {0, 0}, {0, 0});
  // The root was made with size 0; without stretching it, the backdrop, which fills its parent,
  // would cover nothing.
  root.GetComponent<RectTransform>()->Stretch();
  auto& rate = root.AddComponent<RateUs>();
  GameObject& body = DialogBackdrop(root, "RateUsBody");
  GameObject& box = DialogBox(body, "RateUsPanel", {0, 0}, {760, 480});
  rate.TweenPanel = Ref<GameObject>(box);
  Label(box, "Title", "ENJOYING RACER?", {0, 190}, {700, 60}, 40).bold = true;
  Ref<RateUs> r(rate);
  // Each star fills from the left over an empty star of the same shape.
  const SpriteRef empty = PictureSprite("star-empty", kStarEmptyPicture, kStarPictureSize);
  const SpriteRef full = PictureSprite("star-full", kStarFullPicture, kStarPictureSize);
  for (int i = 0; i < 5; ++i) {
    GameObject& slot = Panel(box, "StarSlot" + std::to_string(i), {-240.0f + 120.0f * i, 80},
                             {100, 100}, palette::kText);
    slot.GetComponent<Image>()->sprite = empty;
    // Ratings count from 1 while Stars counts from 0: the star at index 4 reports 5.
    int stars = i + 1;
    Button& star = MakeButton(
        slot, "OnclickStars(" + std::to_string(stars) + ")", "", {0, 0}, {100, 100},
        [r, stars] {
          if (r) r->OnclickStars(stars);
        },
        palette::kText);
    Image& fill = *star.GetComponent<Image>();
    fill.sprite = full;
    // Filled mode makes fillAmount cut the picture: at 0 none of the full star is drawn and the
    // empty one in the slot shows, at 1 the empty one is covered.
    fill.type = Image::Type::Filled;
    fill.fillAmount = 0;
    rate.Stars.push_back(Ref<Image>(fill));
  }
  Label(box, "Hint", "How many stars would you give it?", {0, 0}, {700, 40}, 24).color = {
      0.7f, 0.75f, 0.85f, 1};
  // This panel and the thanks panel below share one place under the stars. Both start hidden, and
  // RateUs gets a handle to each; showing both at once would overlap their texts.
  GameObject& review = Child(box, "ReviewPanel", {0, -110}, {700, 200});
  Label(review, "Text", "Thank you! Would you rate us in the store?", {0, 50}, {700, 50}, 26);
  Ref<Kbr_MainMenu> m(menu);
  MakeButton(
      review, "ShowRateUs", "RATE NOW", {-130, -40}, {220, 60},
      [m] {
        // Two different functions of the same name: the menu's member, skipped if the menu is
        // gone, then the static one of RateUs, which runs either way.
        if (m) m->ShowRateUs();
        RateUs::ShowRateUs();
      },
      palette::kGood);
  MakeButton(
      review, "ThankYou", "LATER", {130, -40}, {220, 60}, [] { RateUs::ThankYou(); },
      palette::kGrey);
  GameObject& thanks = Child(box, "ThankYouPanel", {0, -110}, {700, 200});
  Label(thanks, "Text", "Thanks for your feedback!", {0, 50}, {700, 50}, 26);
  MakeButton(
      thanks, "ThankYou", "CLOSE", {0, -40}, {220, 60}, [] { RateUs::ThankYou(); }, palette::kGrey);
  review.SetActive(false);
  thanks.SetActive(false);
  rate._RateUs = Ref<GameObject>(review);
  rate._ThankYou = Ref<GameObject>(thanks);
}

void BuildExitDialogue(GameObject& canvas, Kbr_MainMenu& menu) {
  GameObject& overlay = DialogBackdrop(canvas, "ExitDialogue");
  GameObject& box = Dialog(overlay, {620, 320}, "QUIT THE GAME?");
  Ref<Kbr_MainMenu> m(menu);
  MakeButton(
      box, "Exit", "YES", {-130, -60}, {220, 70},
      [m] {
        if (m) m->Exit();
      },
      palette::kBad);
  Ref<GameObject> panel(overlay);
  MakeButton(
      box, "CloseExitDialogue", "NO", {130, -60}, {220, 70},
      [panel] {
        if (panel) panel->SetActive(false);
      },
      palette::kGood);
  menu.ExitDialogue = Ref<GameObject>(overlay);
}

}  // namespace

void BuildMainMenu() {
  AddServicesObject();
  BuildMainMenuShowroom();

  GameObject& controller = GameObject::Create("MainMenuController");
  auto& menu = controller.AddComponent<Kbr_MainMenu>();
  menu.NextScene = Scenes::LevelSelection;
  menu.rateUsUrl = AppStorePage();
  menu.moreGamesUrl = PublisherStorePage();
  menu.MusicOnSelectedSprite = PictureSprite("audio-selected", kAudioSelectedPicture,
                                             kAudioPictureWidth, kAudioPictureHeight);
  menu.UnselectedSprite = PictureSprite("audio-unselected", kAudioUnselectedPicture,
                                        kAudioPictureWidth, kAudioPictureHeight);
  Ref<Kbr_MainMenu> m(menu);

  GameObject& canvas = MakeCanvas("MainMenuCanvas");
  // The showroom shows through; the background only shades it so the menu reads on top.
  GameObject& background = FullPanel(canvas, "Background", {0.02f, 0.03f, 0.07f, 0.25f});
  MakeImage(background, "TitleShade", {0, 200}, {1280, 200}, {0.02f, 0.03f, 0.07f, 0.35f});
  background.SetActive(false);
  menu.bgObject = Ref<GameObject>(background);

  Text& title = Label(canvas, "Title", "RACER", {0, 200}, {800, 130}, 110);
  title.bold = true;
  title.color = palette::kAccent;

  MakeButton(
      canvas, "PlayBtn", "PLAY", {0, 58}, {380, 120},
      [m] {
        if (m) m->PlayBtn();
      },
      palette::kAccent, 56);
  // The missions: the level selection, then the car selection, then the level.
  MakeButton(
      canvas, "MissionsBtn", "MISSIONS", {500, 58}, {260, 90},
      [m] {
        if (m) SceneManager::LoadScene(SceneName(m->NextScene));
      },
      palette::kGood, 34);

  Button& openStore = BuildTopBar(canvas, menu);
  // The row along the bottom leaves the middle of the screen to the showroom's car.
  // Later siblings draw on top: the panels come after the menu's buttons.
  Button& openSettings = MakeButton(canvas, "OpenSettings", "SETTINGS", {-460, -290}, {210, 70},
                                    nullptr, palette::kButton, 24);
  MakeButton(
      canvas, "ShowHelp", "HELP", {-230, -290}, {210, 70},
      [m] {
        // HelpScreen is still unset when this button is made; the handler reads it at click time,
        // after BuildHelp has filled it.
        if (m && m->HelpScreen) m->HelpScreen->SetActive(true);
      },
      palette::kButton, 24);
  Button& removeAds = MakeButton(
      canvas, "RemoveAds", "NO ADS", {0, -290}, {210, 70},
      [m] {
        if (m) m->RemoveAds();
      },
      palette::kButton, 24);
  menu.removeAdsBtn = Ref<GameObject>(removeAds.gameObject());
  MakeButton(
      canvas, "ShowRateUs(true)", "RATE US", {230, -290}, {210, 70},
      [] {
        // Looked up at click time: the rating dialog is built further down, and with no instance
        // the click does nothing.
        if (RateUs::Instance) RateUs::Instance->ShowRateUs(true);
      },
      palette::kButton, 24);
  MakeButton(
      canvas, "MoreFunBtn", "MORE GAMES", {460, -290}, {210, 70},
      [m] {
        if (m) m->MoreFunBtn();
      },
      palette::kButton, 24);
  MakeButton(
      canvas, "UnlockLevels", "UNLOCK TRACKS", {-500, 93}, {240, 60},
      [m] {
        if (m) m->UnlockLevels();
      },
      palette::kGrey, 22);
  MakeButton(
      canvas, "UnlockCars", "UNLOCK CARS", {-500, 23}, {240, 60},
      [m] {
        if (m) m->UnlockCars();
      },
      palette::kGrey, 22);

  // The inner call runs first, so the panel exists, hidden, before its button is wired. The button
  // itself had to come earlier, or it would draw over the open panel.
  OpensPanel(openSettings, BuildSettings(canvas, menu));
  BuildAvatarPanel(canvas, menu);
  OpensPanel(openStore, BuildStore(canvas, menu));
  BuildHelp(canvas, menu);
  BuildOffer(canvas, menu);
  BuildRateUs(canvas, menu);
  // Built last among the siblings, so the quit question draws over any other panel left open.
  BuildExitDialogue(canvas, menu);
}

}  // namespace content
