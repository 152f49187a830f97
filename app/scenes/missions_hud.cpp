/*
 * Builds the missions' in-game display and its dialogs on a given canvas, and hands the pieces to
 * a Kbr_GameController by filling its Game_Elements and States. Dialogs are built hidden; clicks
 * either call a method of the controller or switch an overlay on or off. Dialog returns the inner
 * box, so callers climb to its parent when they need the overlay to show or hide. Draw order
 * follows build order, which is why the pause menu comes before the help and leave dialogs that
 * open over it.
 */
#include "app/scenes/missions_hud.h"

#include <memory>
#include <string>

#include "app/scenes/loading_screen.h"
#include "app/scenes/menu_widgets.h"
#include "app/scenes/pictures.h"

using namespace engine;
using namespace content::widgets;

namespace content {

namespace {

using Handler = void (Kbr_GameController::*)();

// Turns a member function of the controller into a click handler. A Ref is captured in place of
// the bare reference, so a click after the controller is gone does nothing.
std::function<void()> Call(Kbr_GameController& controller, Handler handler) {
  Ref<Kbr_GameController> c(controller);
  return [c, handler] {
    if (c) ((*c).*handler)();
  };
}

// Despite its name it does not flip the panel: `shown` is fixed when the handler is made, so
// opening and closing take two handlers, one with true and one with false.
std::function<void()> Toggle(GameObject& panel, bool shown) {
  Ref<GameObject> p(panel);
  return [p, shown] {
    if (p) p->SetActive(shown);
  };
}

// Returns the box to be filled, while the hidden object is its parent overlay: switching on the
// box alone would show nothing.
GameObject& Dialog(GameObject& canvas, const std::string& name, const std::string& title,
                   Color titleColor, Vector2 size = {620, 420}) {
  GameObject& overlay = DialogBackdrop(canvas, name);
  GameObject& box = DialogBox(overlay, "Box", {0, 0}, size);
  Text& t = Label(box, "Title", title, {0, size.y / 2 - 55}, {size.x - 40, 70}, 48);
  t.bold = true;
  t.color = titleColor;
  overlay.SetActive(false);
  return box;
}

// The retry and menu buttons every result dialog has, and NEXT where there is a next level.
void ResultButtons(GameObject& box, Kbr_GameController& c, bool next) {
  // NEXT LEVEL goes at -65, 75 above the other two at -140. With buttons 64 high that leaves 11
  // between the rows.
  float y = -140;
  if (next) {
    MakeButton(box, "NextLevel", "NEXT LEVEL", {0, y + 75}, {300, 64},
               Call(c, &Kbr_GameController::NextLevel), palette::kAccent, 28);
  }
  MakeButton(box, "RetryLevel", "RETRY", {-120, y}, {220, 64},
             Call(c, &Kbr_GameController::RetryLevel), palette::kButton, 28);
  MakeButton(box, "MainMenu", "MENU", {120, y}, {220, 64}, Call(c, &Kbr_GameController::MainMenu),
             palette::kGrey, 28);
}

// A won level's dialog: its trophy, the coins paid, and its buttons. Returns the dialog.
GameObject& WinDialog(GameObject& canvas, Kbr_GameController& c, const std::string& name,
                      const std::string& title, Color color, const std::string& trophy, bool next) {
  GameObject& box = Dialog(canvas, name, title, color);
  Image& cup = MakeImage(box, "Trophy", {-200, 40}, {110, 110}, palette::kText);
  cup.sprite = PictureSprite(trophy, trophy);
  Text& reward = Label(box, "RewardText", "", {60, 40}, {360, 60}, 40);
  reward.color = palette::kGold;
  reward.bold = true;
  // Each win dialog adds its own text: LevelComplete's is pushed first and FinalComplete's second,
  // in the order BuildMissionHud makes them.
  c.Game_Elements.RewardTexts.push_back(&reward);
  ResultButtons(box, c, next);
  return box.transform().parent()->gameObject();
}

}  // namespace

void BuildMissionHud(GameObject& canvas, Kbr_GameController& c) {
  Game_Dialogues& ui = c.Game_Elements;

  GameObject& timer = Panel(canvas, "Timer", {0, 318}, {220, 64}, palette::kPanel);
  Text& time = Label(timer, "TimerText", "00:00", {0, 0}, {200, 60}, 44);
  time.bold = true;
  ui.Timer = &timer;
  ui.Timer_txt = &time;
  GameObject& instruction = Panel(canvas, "Instruction", {0, 250}, {760, 56}, {0, 0, 0, 0.45f});
  Text& text = Label(instruction, "InstructionText", "", {0, 0}, {740, 52}, 30);
  text.color = palette::kGold;
  text.bold = true;
  ui.InstructionText = &text;
  MakeButton(canvas, "PauseGame", "II", {590, 318}, {72, 64},
             Call(c, &Kbr_GameController::PauseGame), palette::kGrey, 30);

  // The pause menu, with the help screen and the leave dialog over it.
  GameObject& pause = Dialog(canvas, "PauseMenu", "PAUSED", palette::kText, {520, 460});
  MakeButton(pause, "ResumeGame", "RESUME", {0, 90}, {320, 64},
             Call(c, &Kbr_GameController::ResumeGame), palette::kAccent, 28);
  MakeButton(pause, "RetryLevel", "RETRY", {0, 15}, {320, 64},
             Call(c, &Kbr_GameController::RetryLevel), palette::kButton, 28);
  // Made without a handler because the help screen does not exist yet; that has to come later to
  // draw over the pause menu, and the click is added then.
  Button& help =
      MakeButton(pause, "ShowHelp", "HELP", {0, -60}, {320, 64}, nullptr, palette::kButton, 28);
  Button& leave =
      MakeButton(pause, "AskExit", "LEAVE LEVEL", {0, -135}, {320, 64}, nullptr, palette::kBad, 28);
  ui.PauseMenu = &pause.transform().parent()->gameObject();

  GameObject& helpBox = Dialog(canvas, "HelpScreen", "HOW TO PLAY", palette::kText, {820, 470});
  const char* lines[] = {"Reach the finish points in turn, as the yellow text says.",
                         "Up / W: throttle    Down / S: brake and reverse",
                         "Left / Right or A / D: steer    Space: handbrake",
                         "Beat the clock: the more time left, the more coins.", "Escape pauses."};
  for (int i = 0; i < 5; ++i)
    Label(helpBox, "Line" + std::to_string(i), lines[i], {0, 110.0f - 50 * i}, {780, 44}, 24);
  GameObject& helpScreen = helpBox.transform().parent()->gameObject();
  MakeButton(helpBox, "CloseHelp", "OK", {0, -180}, {200, 60}, Toggle(helpScreen, false),
             palette::kAccent, 28);
  help.onClick.AddListener(Toggle(helpScreen, true));
  ui.HelpScreen = &helpScreen;

  GameObject& exitBox = Dialog(canvas, "GameExit", "LEAVE THE LEVEL?", palette::kText, {620, 300});
  Label(exitBox, "Note", "Your progress in this level is lost.", {0, 20}, {560, 44}, 24);
  GameObject& exitDialog = exitBox.transform().parent()->gameObject();
  MakeButton(exitBox, "MainMenu", "LEAVE", {-120, -80}, {220, 64},
             Call(c, &Kbr_GameController::MainMenu), palette::kBad, 28);
  MakeButton(exitBox, "CancelExit", "STAY", {120, -80}, {220, 64}, Toggle(exitDialog, false),
             palette::kButton, 28);
  leave.onClick.AddListener(Toggle(exitDialog, true));
  ui.GameExit = &exitDialog;

  ui.LevelComplete = &WinDialog(canvas, c, "LevelComplete", "LEVEL COMPLETE", palette::kGood,
                                "trophy_silver", true);
  ui.FinalComplete = &WinDialog(canvas, c, "FinalComplete", "ALL MISSIONS DONE!", palette::kGold,
                                "trophy_gold", false);

  GameObject& lost = Dialog(canvas, "LevelFailed", "LEVEL FAILED", palette::kBad);
  GameObject& reason = Child(lost, "Reason", {0, 30}, {560, 130});
  Image& logo = MakeImage(reason, "GameOverLogo", {-200, 0}, {100, 100}, palette::kText);
  Text& why = Label(reason, "GameOverText", "", {60, 0}, {400, 60}, 34);
  // Hidden apart from the dialog: the text is empty and the logo has no picture yet, so
  // LevelFailed can be shown with or without a reason.
  reason.SetActive(false);
  ui.ReasonObject = &reason;
  ui.GameOverLogo = &logo;
  ui.GameOverText = &why;
  ResultButtons(lost, c, false);
  ui.LevelFailed = &lost.transform().parent()->gameObject();

  // Each entry pairs a picture with its text. Only the position tells the reasons apart, 0 for
  // time up and 1 for the wreck, so keep the order.
  c.States = {{PictureSprite("time-up", "icon_time_up", kIconPictureSize), "TIME IS UP!"},
              {PictureSprite("wrecked", "icon_wrecked", kIconPictureSize), "YOUR CAR IS WRECKED!"}};

  // Built last, so the cover draws over the whole display and any open dialog.
  LoadingScreenParts loading = BuildLoadingScreen(canvas);
  ui.LoadingScreen = loading.screen;
}

}  // namespace content
