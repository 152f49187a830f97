/*
 * Builds the tournament's bracket chart, two result panels and trophy presentation, and hands them
 * to one flow object that drives them during the race. The widgets sit on a canvas of their own
 * with sorting order 10, while the trophies are meshes in the scene. Chart panel, result panels
 * and presentation all start inactive, so nothing shows until something activates them. The flow
 * is attached to the race and its display last, once its pointers to these pieces are filled in.
 */
#include "app/scenes/tournament_race_screens.h"

#include <string>
#include <vector>

#include "app/scenes/ui_kit.h"
#include "kits/racing/race_display.h"
#include "kits/racing/race_manager.h"
#include "platform/render.h"
#include "platform/scene_manager.h"
#include "platform/ui_widgets.h"
#include "tournament/tournament_complete_screen.h"
#include "tournament/tournament_race_flow.h"
#include "tournament/tournament_tree.h"
#include "tournament/tournament_win_cutscene.h"

using namespace engine;

namespace content {

namespace {

const Color kGold{1, 0.85f, 0.2f, 1};
const Color kCaption{0.75f, 0.8f, 0.9f, 1};
const Color kCard{0.18f, 0.21f, 0.3f, 1};
const Vector2 kCardSize{330, 118};

// Faint until a picture is put in (the screens show pictures in full colour).
Image& Picture(GameObject& parent, const std::string& name, Vector2 pos, Vector2 size) {
  // Alpha 0.12 leaves an empty slot barely visible, and the kept aspect stops a picture of another
  // shape from being stretched.
  auto& image = ui::Node(parent, name, pos, size).AddComponent<Image>();
  image.color = {1, 1, 1, 0.12f};
  image.preserveAspect = true;
  return image;
}

// A race card: the two entries with their avatars and win badges, and the race's state.
GameObject& RaceCard(GameObject& chart, const std::string& name, Vector2 at) {
  // Only the card itself is returned, so its children can be told apart only by name, such as
  // "Racer_2_Name"; keep the names in step with the code that reads them. Across the 330-wide card
  // the avatar covers x -159 to -121, the name -115 to 95 and the badge 111 to 159, so a wider
  // name would run under its neighbours.
  GameObject& card = ui::Panel(chart, name, at, kCardSize, kCard).gameObject();
  for (int side = 1; side <= 2; ++side) {
    const float y = side == 1 ? 30 : -14;
    const std::string prefix = "Racer_" + std::to_string(side) + "_";
    Picture(card, prefix + "Avatar", {-140, y}, {38, 38});
    Text& n = ui::Label(card, prefix + "Name", "?", {-10, y}, {210, 36}, 24);
    n.alignment = TextAnchor::MiddleLeft;
    GameObject& badge =
        ui::Panel(card, prefix + "WinBadge", {135, y}, {48, 28}, kGold).gameObject();
    ui::Label(badge, "Text", "WIN", {0, 0}, {48, 28}, 18, ui::kNight, true);
    // The WIN label is the badge's child, so switching the badge switches both.
    badge.SetActive(false);
  }
  ui::Label(card, "RaceState", "", {0, -44}, {310, 28}, 20, kCaption);
  return card;
}

TournamentTree& BuildChart(GameObject& canvas) {
  // The chart listens on an object that stays active through the race, so that the end of
  // the tournament resets its card counter; only its panel is shown and hidden.
  GameObject& holder = ui::Node(canvas, "TournamentChart", {0, 0}, {0, 0});
  // Created with no size, then stretched to fill the parent; the panel and the chart body below do
  // the same.
  holder.GetComponent<RectTransform>()->Stretch();
  auto& tree = holder.AddComponent<TournamentTree>();
  GameObject& panel = ui::Node(holder, "ChartPanel", {0, 0}, {0, 0});
  panel.GetComponent<RectTransform>()->Stretch();
  panel.AddComponent<Image>().color = ui::kNight;
  // The tree gets the panel for showing and hiding, and below a CanvasGroup on the body inside it,
  // which acts on the cards and captions but not on the panel's dark background.
  tree.panel = &panel;

  GameObject& body = ui::Node(panel, "Chart", {0, 0}, {0, 0});
  body.GetComponent<RectTransform>()->Stretch();
  tree.chart = &body.AddComponent<CanvasGroup>();
  // The banner takes the top middle.
  ui::Label(body, "Heading", "TOURNAMENT", {-470, 320}, {320, 60}, 40, kGold, true);
  // Cards land at y 190, 50, -90 and -230: a step of 140 for a height of 118 leaves gaps of 22.
  for (int i = 0; i < 4; ++i) {
    GameObject& card = RaceCard(body, "QuarterFinal" + std::to_string(i), {-430, 190 - 140.0f * i});
    tree.quarterFinalRaceUiObjs.push_back(&card);
  }
  // Each semi-final sits midway between the two quarter-finals to its left: (190 + 50) / 2 = 120
  // and (-90 - 230) / 2 = -160. The final, at -20, is midway between these.
  for (int i = 0; i < 2; ++i) {
    GameObject& card = RaceCard(body, "SemiFinal" + std::to_string(i), {-40, 120 - 280.0f * i});
    tree.semiFinalRaceUiObjs.push_back(&card);
  }
  GameObject& final = RaceCard(body, "Final", {350, -20});
  tree.finalRaceUiObj = &final;
  // The flat list runs in round order: quarter-finals at 0 to 3, semi-finals at 4 and 5, the final
  // at 6. It repeats the same cards, so a card added to a round's list must come before this
  // point.
  for (const auto& card : tree.quarterFinalRaceUiObjs) tree.raceUiObjs.push_back(card);
  for (const auto& card : tree.semiFinalRaceUiObjs) tree.raceUiObjs.push_back(card);
  tree.raceUiObjs.push_back(tree.finalRaceUiObj);

  ui::Label(body, "RoundQuarter", "QUARTER-FINALS", {-430, 262}, {330, 30}, 22, kCaption, true);
  ui::Label(body, "RoundSemi", "SEMI-FINALS", {-40, 200}, {330, 30}, 22, kCaption, true);
  ui::Label(body, "RoundFinal", "FINAL", {350, 60}, {330, 30}, 22, kCaption, true);
  tree.prizeTrophyImage = &Picture(body, "PrizeTrophy", {350, 200}, {120, 120});
  ui::Label(body, "PrizeCaption", "PRIZE", {500, 230}, {160, 30}, 22, kCaption, true);
  tree.prizeCoinsText = &ui::Label(body, "PrizeCoins", "", {500, 190}, {160, 44}, 34, kGold, true);

  // The button holds a Ref and tests it, so a click with no tree behind it does nothing. The
  // tournament is cancelled before the car menu is requested.
  Ref<TournamentTree> self(&tree);
  ui::Button(
      body, "CancelTournament", "QUIT", {520, -300}, {170, 60},
      [self] {
        if (!self) return;
        self->CancelTournament();
        SceneManager::LoadScene("CarMenu");
      },
      ui::kMuted);
  panel.SetActive(false);
  return tree;
}

// One racer's widgets in a result panel; `prize` stays empty when the column is built without one.
struct EntryColumn {
  Ref<Image> avatar;
  Ref<Text> name, status, prize;
};

// `x` is the centre of the column, and the widgets are stacked downwards from the avatar at 90 to
// the prize at -80.
EntryColumn Entry(GameObject& frame, const std::string& prefix, float x, bool withPrize) {
  EntryColumn c;
  c.avatar = &Picture(frame, prefix + "Avatar", {x, 90}, {110, 110});
  c.name = &ui::Label(frame, prefix + "Name", "", {x, 10}, {260, 44}, 32, ui::kInk, true);
  c.status = &ui::Label(frame, prefix + "WinStatus", "", {x, -35}, {260, 36}, 26, kGold, true);
  if (withPrize) c.prize = &ui::Label(frame, prefix + "Prize", "", {x, -80}, {260, 40}, 30);
  return c;
}

// A result panel over the race, kept inactive until the flow has a result to show. The
// tournament's keeps to the left, leaving the car and its trophy in view.
TournamentCompleteScreen& ResultPanel(GameObject& canvas, const std::string& name,
                                      const std::string& title, bool raceResult) {
  // The screen component sits on the full-screen shade, so activating that one object shows the
  // whole panel.
  GameObject& shade = ui::Node(canvas, name, {0, 0}, {0, 0});
  shade.GetComponent<RectTransform>()->Stretch();
  // For the tournament's result the alpha is 0: the shade still covers the screen but darkens
  // nothing.
  shade.AddComponent<Image>().color = {0, 0, 0, raceResult ? 0.55f : 0.0f};
  // The tournament's frame covers x -610 to -50, so the right half stays open; the race's is
  // centred.
  GameObject& frame = raceResult ? ui::Panel(shade, "Frame", {0, -20}, {820, 380}).gameObject()
                                 : ui::Panel(shade, "Frame", {-330, -40}, {560, 580}).gameObject();
  // Columns are 260 wide. At 220 from the centre their inner edges are at 90, leaving room for the
  // 80-wide "VS"; at 140 they are at 10, just clear of each other.
  const float side = raceResult ? 220 : 140;
  auto& screen = shade.AddComponent<TournamentCompleteScreen>();
  screen.isRaceCompleteScreen = raceResult;
  const float top = raceResult ? 150 : 245;
  ui::Label(frame, "Title", title, {0, top}, {520, 64}, 48, kGold, true);
  GameObject& entries = ui::Node(frame, "Entries", {0, raceResult ? -45.0f : 20.0f}, {540, 300});
  if (raceResult) ui::Label(entries, "Versus", "VS", {0, 90}, {80, 50}, 36, kCaption, true);
  EntryColumn one = Entry(entries, "Racer1", -side, !raceResult);
  EntryColumn two = Entry(entries, "Racer2", side, !raceResult);
  screen.racer1_avatar = one.avatar;
  screen.racer1_racerName = one.name;
  screen.racer1_winStatus = one.status;
  screen.racer1_prizeText = one.prize;
  screen.racer2_avatar = two.avatar;
  screen.racer2_racerName = two.name;
  screen.racer2_winStatus = two.status;
  screen.racer2_prizeText = two.prize;
  // The race result has no trophy, remarks or prize texts, so those fields stay unset on its
  // screen.
  if (!raceResult) {
    screen.winTrophy = &Picture(frame, "WinTrophy", {0, 160}, {80, 80});
    screen.winRemarks = &ui::Label(frame, "WinRemarks", "", {0, -150}, {540, 44}, 30, kGold, true);
  }
  shade.SetActive(false);
  return screen;
}

// A cup of primitives on a plinth; `tint` tells the three apart.
GameObject& Trophy(GameObject& parent, const std::string& name, Color tint) {
  // All parts hang from one root placed at the parent's origin, with the plinth's base at its
  // foot: centre 0.4, height 0.8.
  GameObject& trophy = GameObject::Create(name);
  trophy.transform().SetParent(&parent.transform(), false);
  MaterialRef metal = MakeMaterial(name + "Metal", tint);
  MaterialRef stone = MakeMaterial(name + "Plinth", {0.15f, 0.15f, 0.18f, 1});
  struct PartShape {
    const char* name;
    PrimitiveType mesh;
    Vector3 at, scale;
    bool plinth;
  };
  const PartShape parts[] = {
      {"Plinth", PrimitiveType::Box, {0, 0.4f, 0}, {1.4f, 0.8f, 1.4f}, true},
      {"Stem", PrimitiveType::Cylinder, {0, 1.2f, 0}, {0.25f, 0.4f, 0.25f}, false},
      {"Cup", PrimitiveType::Sphere, {0, 2.0f, 0}, {1.1f, 1.0f, 1.1f}, false},
      {"Rim", PrimitiveType::Cylinder, {0, 2.45f, 0}, {1.2f, 0.08f, 1.2f}, false},
  };
  for (const PartShape& p : parts) {
    GameObject& go = GameObject::Create(p.name);
    go.transform().SetParent(&trophy.transform(), false);
    go.transform().SetLocalPosition(p.at);
    go.transform().SetLocalScale(p.scale);
    auto& r = go.AddComponent<MeshRenderer>();
    r.mesh = p.mesh;
    r.material = p.plinth ? stone : metal;
  }
  trophy.SetActive(false);
  return trophy;
}

// The nesting is stage, spawn point, stand, trophies, so moving the spawn point carries the stand
// and its offset along. The trophies share one place on the stand and each starts inactive, as
// does the stage: both a trophy and the stage must be active for it to be seen.
TournamentWinCutscene& BuildPresentation() {
  GameObject& stage = GameObject::Create("TrophyPresentation");
  auto& cutscene = stage.AddComponent<TournamentWinCutscene>();
  GameObject& spot = GameObject::Create("TrophySpawnPoint");
  spot.transform().SetParent(&stage.transform(), false);
  cutscene.playerSpawnPoint = &spot.transform();
  // In front of the car, a little to the side, so the chase camera sees both.
  GameObject& stand = GameObject::Create("TrophyStand");
  stand.transform().SetParent(&spot.transform(), false);
  stand.transform().SetLocalPosition({3, 0, 6});
  const Color tints[] = {{0.8f, 0.5f, 0.25f, 1}, {0.78f, 0.8f, 0.85f, 1}, {1, 0.8f, 0.15f, 1}};
  // The same strings, in the same order, as the trophies of the tournament catalogue.
  const char* names[] = {"TrophyBronze", "TrophySilver", "TrophyGold"};
  for (int i = 0; i < 3; ++i) cutscene.trophies.push_back(&Trophy(stand, names[i], tints[i]));
  stage.SetActive(false);
  return cutscene;
}

}  // namespace

TournamentRaceFlow& BuildTournamentScreens(racing::RaceManager& race,
                                           racing::RaceDisplay& display) {
  GameObject& canvas = ui::Canvas("TournamentCanvas", 10);
  GameObject& flowObject = GameObject::Create("TournamentRaceFlow");
  auto& flow = flowObject.AddComponent<TournamentRaceFlow>();
  flow.tree = &BuildChart(canvas);
  flow.raceResultPanel = &ResultPanel(canvas, "RaceResultPanel", "RACE RESULT", true).gameObject();
  TournamentCompleteScreen& trophyPanel =
      ResultPanel(canvas, "TournamentResultPanel", "CHAMPION!", false);
  Ref<racing::RaceManager> r(&race);
  // Finds the frame by the name ResultPanel gives it and uses the result unchecked, so renaming
  // "Frame" there breaks this line.
  ui::Button(trophyPanel.transform().Find("Frame")->gameObject(), "ExitTournament", "CONTINUE",
             {0, -235}, {240, 64}, [r] {
               if (r) r->ExitRace();
             });
  flow.tournamentResultPanel = &trophyPanel.gameObject();
  flow.cutscene = &BuildPresentation();
  flow.Attach(race, display);
  return flow;
}

}  // namespace content
