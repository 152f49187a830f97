/*
 * Builds the race's screen furniture under one "RaceDisplay" node and stores each changing text,
 * panel and button in the RaceDisplay component on it, which works with them from then on. Control
 * runs the other way through the buttons: their callbacks call the RaceManager, or the display
 * itself for CONTINUE, through Refs tested at the click. The restart, next and exit buttons of the
 * different panels are gathered in shared lists. Nothing here hides the four overlays; which one
 * shows is left to the display that holds them.
 */
#include "app/scenes/race_display_layout.h"

#include <string>

#include "app/scenes/ui_kit.h"
#include "kits/racing/race_display.h"
#include "kits/racing/race_manager.h"
#include "platform/audio.h"
#include "platform/ui_widgets.h"

using namespace engine;

namespace content {

namespace {

const Color kCaption{0.75f, 0.8f, 0.9f, 1};
const Color kBacking{0.04f, 0.05f, 0.08f, 0.55f};
const Color kGold{1, 0.85f, 0.2f, 1};
const Color kFrame{0.32f, 0.38f, 0.52f, 1};
// Sets both the rows of the result table and the place tiles of the reward panel, so a change has
// to fit both layouts.
constexpr int kResultRows = 8;

GameObject& Child(GameObject& parent, const std::string& name) {
  GameObject& go = GameObject::Create(name);
  go.transform().SetParent(&parent.transform(), false);
  return go;
}

Text& Label(GameObject& parent, const std::string& name, const std::string& text, Vector2 pos,
            Vector2 size, Vector2 anchor, int fontSize, TextAnchor align = TextAnchor::MiddleLeft) {
  return ui::HudLabel(parent, name, text, pos, size, anchor, fontSize, align);
}

GameObject& Backing(GameObject& parent, const std::string& name, Vector2 pos, Vector2 size,
                    Vector2 anchor, Color color = kBacking) {
  GameObject& go = Child(parent, name);
  UI::Rect(go, pos, size, anchor);
  auto& image = go.AddComponent<Image>();
  image.color = color;
  // Keeps the backing from catching pointer hits meant for what lies beneath it.
  image.raycastTarget = false;
  return go;
}

// A panel over the race, the screen behind it dimmed; below the banner at the top.
GameObject& Overlay(GameObject& parent, const std::string& name, Vector2 size) {
  // The shade is the node handed back, so switching it off takes the dimming, the frame and the
  // frame's contents together. Contents belong in the "Frame" child.
  GameObject& shade = Child(parent, name);
  UI::Rect(shade, {0, 0}, {kReferenceWidth, kReferenceHeight}).Stretch();
  shade.AddComponent<Image>().color = {0, 0, 0, 0.45f};
  // Framed and lifted off the race, as the menus' dialogs are.
  Image& box = ui::Panel(shade, "Frame", {0, -50}, size);
  box.outlineWidth = 3;
  box.outlineColor = kFrame;
  box.dropShadow = true;
  return shade;
}

GameObject& Frame(GameObject& overlay) {
  // Works just for nodes made by Overlay: the child is looked up by name and used without a null
  // test, so the two names must stay the same.
  return overlay.transform().Find("Frame")->gameObject();
}

}  // namespace

racing::RaceDisplay& BuildRaceDisplay(GameObject& canvas, racing::RaceManager& race) {
  GameObject& root = Child(canvas, "RaceDisplay");
  UI::Rect(root, {0, 0}, {kReferenceWidth, kReferenceHeight}).Stretch();
  auto& d = root.AddComponent<racing::RaceDisplay>();
  d.race = &race;
  d.canvas = &canvas;

  // BuildRaceMinimap looks this node up by the path "RaceDisplay/HUD" and falls back to the
  // canvas. After a rename the minimap would no longer disappear along with the HUD.
  GameObject& hud = Child(root, "HUD");
  UI::Rect(hud, {0, 0}, {kReferenceWidth, kReferenceHeight}).Stretch();
  d.hud = &hud;
  const Vector2 topLeft{0, 1}, topRight{1, 1}, bottom{0.5f, 0}, middle{0.5f, 0.5f}, left{0, 0.5f};

  // Captions over their values, left-aligned inside each panel.
  auto block = [&](GameObject& panel, const char* name, const char* title, Vector2 at, float width,
                   int size, Ref<Text>& into) {
    // `at` is the middle of the pair: the caption goes 30 above it and the value 5 below, so POS
    // at y 40 puts its caption at 70 and its number at 35.
    Label(panel, std::string(name) + "Caption", title, {at.x, at.y + 30}, {width, 26}, middle, 20)
        .color = kCaption;
    into =
        &Label(panel, std::string(name) + "Text", "", {at.x, at.y - 5}, {width, 46}, middle, size);
  };
  GameObject& leftPanel = Backing(hud, "LapPanel", {150, -105}, {270, 180}, topLeft);
  block(leftPanel, "Position", "POS", {-62, 40}, 125, 40, d.position);
  block(leftPanel, "Lap", "LAP", {62, 40}, 125, 40, d.lap);
  block(leftPanel, "RaceTime", "TIME", {0, -45}, 240, 36, d.raceTime);
  GameObject& rightPanel = Backing(hud, "LapTimesPanel", {-150, -105}, {270, 180}, topRight);
  block(rightPanel, "CurrentLap", "LAP TIME", {0, 40}, 240, 36, d.currentLap);
  block(rightPanel, "BestLap", "BEST LAP", {0, -45}, 240, 36, d.bestLap);

  // The race type's own reading, under the lap panel.
  GameObject& reading = Backing(hud, "ReadingPanel", {150, 40}, {270, 130}, left);
  d.readingPanel = &reading;
  d.readingCaption = &Label(reading, "ReadingCaption", "", {0, 40}, {240, 26}, middle, 20);
  d.readingCaption->color = kCaption;
  d.reading = &Label(reading, "ReadingText", "", {0, 3}, {240, 46}, middle, 38);
  d.readingDetail = &Label(reading, "ReadingDetail", "", {0, -40}, {240, 28}, middle, 20);
  d.readingDetail->color = kGold;

  GameObject& meter = Backing(hud, "SpeedPanel", {0, 80}, {300, 130}, bottom);
  // Right-aligned so that the digits grow to the left: the text ends at -40 + 75 = 35, and KM/H
  // begins at 90 - 50 = 40 whatever the speed.
  d.speed =
      &Label(meter, "SpeedText", "0", {-40, 10}, {150, 80}, middle, 64, TextAnchor::MiddleRight);
  Label(meter, "SpeedUnit", "KM/H", {90, 25}, {100, 30}, middle, 22).color = kCaption;
  Label(meter, "GearCaption", "GEAR", {75, -25}, {70, 30}, middle, 18).color = kCaption;
  d.gear = &Label(meter, "GearText", "1", {125, -25}, {40, 36}, middle, 30);

  d.message =
      &Label(hud, "MessageText", "", {0, 60}, {700, 160}, middle, 120, TextAnchor::MiddleCenter);
  d.message->color = kGold;

  // These Refs are copied into the callbacks, which outlast this function; the local references
  // could not be relied on there.
  Ref<racing::RaceManager> r(&race);
  Ref<racing::RaceDisplay> self(&d);
  auto pause = [r] {
    if (r) r->PauseRace();
  };
  auto restart = [r] {
    if (r) r->RestartRace();
  };
  auto exitRace = [r] {
    if (r) r->ExitRace();
  };
  auto next = [r] {
    if (r) r->NextRace();
  };
  GameObject& pauseButton =
      ui::Button(hud, "PauseRace", "II", {-60, 0}, {80, 80}, pause, ui::kMuted).gameObject();
  // Both anchors go to the middle of the right edge, so the -60 offset counts from that edge at
  // any canvas width. Setting just one of them would make the button stretch between two points.
  pauseButton.GetComponent<RectTransform>()->anchorMin = {1, 0.5f};
  pauseButton.GetComponent<RectTransform>()->anchorMax = {1, 0.5f};
  d.pauseButton = &pauseButton;

  auto buttons = [&](GameObject& frame, float y, bool withNext, bool withResume) {
    // A row of 170-wide buttons, centred in the frame whichever of them it has.
    const float step = 180;
    // RESTART and EXIT are in each row, so n buttons start at -180 * (n - 1) / 2. With neither
    // option x is -90, giving -90 and 90; with one it is -180, giving -180, 0 and 180.
    float x = -step * static_cast<float>(1 + withNext + withResume) / 2;
    if (withResume) {
      // RESUME makes the same PauseRace call as the pause button, so that call has to serve both
      // for pausing and for going on.
      ui::Button(frame, "PauseRace", "RESUME", {x, y}, {170, 60}, pause);
      x += step;
    }
    // Appended, not assigned: the pause, fail, complete and reward panels each add a button, in
    // that order, and the display reaches them through one list.
    d.restartButtons.push_back(
        &ui::Button(frame, "RestartRace", "RESTART", {x, y}, {170, 60}, restart, ui::kMuted)
             .gameObject());
    x += step;
    if (withNext) {
      d.nextButtons.push_back(
          &ui::Button(frame, "NextRace", "NEXT", {x, y}, {170, 60}, next).gameObject());
      x += step;
    }
    d.exitButtons.push_back(
        &ui::Button(frame, "ExitRace", "EXIT", {x, y}, {170, 60}, exitRace, ui::kMuted)
             .gameObject());
  };

  GameObject& paused = Overlay(root, "PausePanel", {620, 300});
  ui::Label(Frame(paused), "PausedTitle", "PAUSED", {0, 70}, {560, 80}, 60, kGold, true);
  buttons(Frame(paused), -60, false, true);
  d.pausePanel = &paused;

  GameObject& failed = Overlay(root, "FailPanel", {720, 340});
  d.failTitle =
      &ui::Label(Frame(failed), "FailTitle", "", {0, 95}, {660, 80}, 60, {1, 0.35f, 0.3f, 1}, true);
  d.failReason = &ui::Label(Frame(failed), "FailReason", "", {0, 15}, {660, 50}, 28);
  buttons(Frame(failed), -100, false, false);
  d.failPanel = &failed;

  GameObject& complete = Overlay(root, "RaceCompletePanel", {860, 580});
  GameObject& cf = Frame(complete);
  d.completeTitle = &ui::Label(cf, "CompleteTitle", "", {0, 245}, {800, 64}, 50, kGold, true);
  // Columns are given by their centres but the text is left-aligned, so it starts half a width
  // earlier: POS at -330 - 40 = -370, BEST LAP at 320 - 100 = 220. Headings and cells share these
  // two arrays, which keeps them in line.
  const float columns[] = {-330, -110, 150, 320};
  const float widths[] = {80, 360, 200, 200};
  const char* heads[] = {"POS", "RACER", "TIME", "BEST LAP"};
  for (int c = 0; c < 4; ++c) {
    Text& h = ui::Label(cf, std::string("Head") + heads[c], heads[c], {columns[c], 192},
                        {widths[c], 30}, 20, kCaption, true);
    h.alignment = TextAnchor::MiddleLeft;
  }
  for (int k = 0; k < kResultRows; ++k) {
    // The eight rows run from 152 down to 152 - 294 = -142, so the last ends at -161, clear of the
    // buttons, whose top is at -210.
    float y = 152 - 42.0f * k;
    GameObject& row = ui::Node(cf, "Result" + std::to_string(k + 1), {0, y}, {820, 38});
    row.AddComponent<Image>().color = k % 2 ? Color{1, 1, 1, 0.04f} : Color{1, 1, 1, 0.09f};
    racing::ResultRow rr;
    rr.row = &row;
    Text* cells[4];
    const char* names[] = {"Position", "Name", "Time", "Best"};
    for (int c = 0; c < 4; ++c) {
      cells[c] =
          &ui::Label(row, names[c], "", {columns[c], 0}, {widths[c], 40}, 26, ui::kInk, c == 1);
      cells[c]->alignment = TextAnchor::MiddleLeft;
    }
    // The indices follow the order of `names`, `columns` and `widths`; moving a column means
    // changing all of them together. Rows are pushed from the top down, so results[0] is the first
    // line.
    rr.position = cells[0];
    rr.name = cells[1];
    rr.time = cells[2];
    rr.bestLap = cells[3];
    d.results.push_back(rr);
  }
  // This row is laid out by hand because `buttons` has no place for CONTINUE. Four buttons 180
  // apart are centred from -270 to 270, and the other three still join the shared lists.
  ui::Button(cf, "ShowRewardPanel", "CONTINUE", {-270, -240}, {170, 60}, [self] {
    if (self) self->ShowRewardPanel();
  });
  d.restartButtons.push_back(
      &ui::Button(cf, "RestartRace", "RESTART", {-90, -240}, {170, 60}, restart, ui::kMuted)
           .gameObject());
  d.nextButtons.push_back(
      &ui::Button(cf, "NextRace", "NEXT", {90, -240}, {170, 60}, next).gameObject());
  d.exitButtons.push_back(
      &ui::Button(cf, "ExitRace", "EXIT", {270, -240}, {170, 60}, exitRace, ui::kMuted)
           .gameObject());
  d.raceCompletePanel = &complete;

  GameObject& reward = Overlay(root, "RaceRewardPanel", {760, 500});
  // A CanvasGroup applies its alpha to the panel and its children together, so the reward can be
  // faded as one.
  reward.AddComponent<CanvasGroup>();
  GameObject& rf = Frame(reward);
  ui::Label(rf, "RewardTitle", "REWARD", {0, 200}, {700, 70}, 54, kGold, true);
  auto rewardLine = [&](const char* name, const char* caption, float y, Ref<Text>& into) {
    // Caption and value meet at the panel's middle: the caption spans -300 to 0 from the left, the
    // value 0 to 300 and ends at the right, so amounts line up on their last digit.
    Text& c = ui::Label(rf, std::string(name) + "Caption", caption, {-150, y}, {300, 40}, 26,
                        kCaption, true);
    c.alignment = TextAnchor::MiddleLeft;
    into = &ui::Label(rf, name, "0", {150, y}, {300, 40}, 30, ui::kInk, true);
    into->alignment = TextAnchor::MiddleRight;
  };
  rewardLine("RewardCurrency", "RACE REWARD", 130, d.rewardCurrency);
  rewardLine("TimeReward", "NEW BEST LAP", 85, d.TimeReward);
  rewardLine("TotalReward", "TOTAL", 40, d.TotalReward);
  d.rewardVehicle = &ui::Label(rf, "RewardVehicle", "", {0, -10}, {700, 36}, 26, kGold);
  d.rewardTrack = &ui::Label(rf, "RewardTrack", "", {0, -50}, {700, 36}, 26, kGold);
  for (int k = 0; k < kResultRows; ++k) {
    // Tile centres run from -280 to -280 + 560 = 280, which centres the eight tiles in the frame.
    float x = -280 + 80.0f * k;
    GameObject& place = ui::Node(rf, "Glow" + std::to_string(k + 1), {x, -105}, {64, 64});
    place.AddComponent<Image>().color = ui::kMuted;
    // Larger than its tile by 4 units on each side, so it shows as a gold rim as well. It is
    // created before the number, which is therefore drawn over it and stays readable when lit.
    GameObject& lit = ui::Node(place, "Highlight", {0, 0}, {72, 72});
    lit.AddComponent<Image>().color = kGold;
    lit.SetActive(false);
    ui::Label(place, "Place", std::to_string(k + 1), {0, 0}, {64, 64}, 30, ui::kInk, true);
    // Just the tile is stored, so the code that lights a place has to find "Highlight" among the
    // tile's children.
    d.GlowObjs.push_back(&place);
  }
  buttons(rf, -205, true, false);
  d.raceRewardPanel = &reward;

  // On the root and not on the HUD, so hiding the HUD does not disable the source that plays the
  // finish and fail sounds.
  auto& audio = root.AddComponent<AudioSource>();
  d.audio = &audio;
  d.countdownClip = MakeClip("countdown", "sounds/countdown.wav", 0.3f);
  d.goClip = MakeClip("go", "sounds/go.wav", 0.6f);
  d.finishClip = MakeClip("race_finish", "sounds/race_finish.wav", 1.1f);
  d.failClip = MakeClip("level_failed", "sounds/level_failed.wav", 1.4f);
  return d;
}

}  // namespace content
