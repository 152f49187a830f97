// The player's input through the window: clicks on drawn buttons, hover and pressed
// states, the on-screen virtual buttons, keys, a controller, typing and full screen.
#include "platform/input.h"
#include "frontend/input_mapping.h"
#include "kits/vehicle/mobile_controls.h"
#include "platform/input_bindings.h"
#include "platform/time.h"
#include "window_fixture.h"

namespace frontend_test {
namespace {

using namespace engine;

// A click at the button's drawn position reaches it; a click beside it, or a press that
// slides off before release, does not.
TEST_F(WindowTest, ClickOnDrawnButtonReachesIt) {
  int clicks = 0;
  Open([&] { BuildRoadScene({&clicks}); });
  Step(1);
  Vector2 centre = CentreOf(kButtonRect);
  PushMouse(centre, true);
  PushMouse(centre, false);
  Step(2);
  EXPECT_EQ(clicks, 1);

  Vector2 beside =
      CentreOf({kButtonRect.x + kButtonRect.width + 20, kButtonRect.y, 10, kButtonRect.height});
  PushMouse(beside, true);
  PushMouse(beside, false);
  Step(2);
  EXPECT_EQ(clicks, 1);

  PushMouse(centre, true);
  PushMouse(beside, false);
  Step(2);
  EXPECT_EQ(clicks, 1);

  // The corner pixels belong to the button too: the mapping is exact, not just near.
  Vector2 corner =
      frontend::CanvasToWindow({kButtonRect.x + 2, kButtonRect.y + 2}, width(), height());
  PushMouse(corner, true);
  PushMouse(corner, false);
  Step(2);
  EXPECT_EQ(clicks, 2);

  // After a resize the canvas stretches with the window and clicks follow it.
  SDL_SetWindowSize(window_->display().window(), 960, 540);
  for (int i = 0; i < 20 && width() != 960; ++i) {
    SDL_Delay(10);
    Step(1);
  }
  ASSERT_EQ(width(), 960);
  ASSERT_EQ(height(), 540);
  PushMouse(CentreOf(kButtonRect), true);
  PushMouse(CentreOf(kButtonRect), false);
  Step(2);
  EXPECT_EQ(clicks, 3);
}

// Hovered and pressed buttons are drawn in their state colours.
TEST_F(WindowTest, ButtonStatesAreDrawn) {
  Open([] { BuildRoadScene({}); });
  Step(1);
  // On the face, clear of its rounded corner and its lower lip.
  Vector2 probe =
      frontend::CanvasToWindow({kButtonRect.x + 20, kButtonRect.y + 20}, width(), height());
  auto colour = [&] {
    return At(window_->Capture(), static_cast<int>(probe.x), static_cast<int>(probe.y));
  };
  Pixel normal = colour();
  PushMotion(probe);
  Step(1);
  auto* button = GameObject::Find("PlayBtn")->GetComponent<Button>();
  EXPECT_TRUE(button->hovered);
  EXPECT_FALSE(button->pressed);
  PushMouse(probe, true);
  Step(1);
  EXPECT_TRUE(button->pressed);
  Pixel pressed = colour();
  EXPECT_LT(pressed.g, normal.g - 20) << normal.g << " -> " << pressed.g;
  PushMouse(probe, false);
  PushMotion({5, 5});
  Step(1);
  EXPECT_FALSE(button->hovered);
  EXPECT_FALSE(button->pressed);
}

// Touching the on-screen "LEFT" control holds the virtual button until release.
TEST_F(WindowTest, OnScreenControlsRaiseVirtualButtons) {
  int taps = 0;
  Open([&taps] {
    MakeCamera();
    auto& canvas = MakeCanvas();
    for (const char* name : {"LEFT", "RIGHT"}) {
      bool left = std::string(name) == "LEFT";
      auto& go = MakeChild(canvas, name, {left ? 150.0f : -150.0f, 150}, {200, 200},
                           {left ? 0.0f : 1.0f, 0});
      go.AddComponent<Image>().color = {1, 1, 1, 0.3f};
      // As the game's scenes make them: a button that taps the virtual button when clicked.
      go.AddComponent<Button>().onClick.AddListener([&taps] { ++taps; });
    }
  });
  Step(1);
  Vector2 left = CentreOf({50, 50, 200, 200});
  PushMouse(left, true);
  Step(1);
  EXPECT_TRUE(Input::GetButtonDown("LEFT"));
  EXPECT_TRUE(Input::GetButton("LEFT"));
  EXPECT_FALSE(Input::GetButton("RIGHT"));
  Step(1);
  EXPECT_TRUE(Input::GetButton("LEFT"));
  EXPECT_FALSE(Input::GetButtonDown("LEFT"));
  PushMouse(left, false);
  Step(1);
  EXPECT_TRUE(Input::GetButtonUp("LEFT"));
  EXPECT_FALSE(Input::GetButton("LEFT"));
  Step(2);
  EXPECT_EQ(taps, 0);  // held and released once: no second press through the button
  PushMouse(CentreOf({1280 - 250, 50, 200, 200}), true);
  Step(1);
  EXPECT_TRUE(Input::GetButton("RIGHT"));
}

// The race's pedals wear the buttons' face: rounded, and sunk while a touch holds one.
TEST_F(WindowTest, PedalsSinkWhileHeld) {
  Open([] {
    MakeCamera();
    vehicle::MobileControls::Build(MakeCanvas().transform(), nullptr);
  });
  Step(2);
  GameObject* gas = GameObject::Find("GAS");
  ASSERT_TRUE(gas);
  Rect r = gas->GetComponent<RectTransform>()->CanvasRect();
  Vector2 spot = frontend::CanvasToWindow({r.x + 12, r.y + r.height / 2}, width(), height());
  Vector2 corner = frontend::CanvasToWindow({r.x + 1, r.y + r.height - 1}, width(), height());
  auto at = [](const frontend::Picture& p, Vector2 v) {
    return At(p, static_cast<int>(v.x), static_cast<int>(v.y));
  };
  auto light = [](Pixel p) { return p.r + p.g + p.b; };
  frontend::Picture up = window_->Capture();
  PushMouse(CentreOf(r), true);
  Step(2);
  ASSERT_TRUE(Input::GetButton("GAS"));
  frontend::Picture held = window_->Capture();
  EXPECT_LT(light(at(held, spot)), light(at(up, spot)) - 30);
  PushMouse(CentreOf(r), false);
  Step(2);
  EXPECT_EQ(light(at(window_->Capture(), spot)), light(at(up, spot)));
  gas->SetActive(false);
  Step(1);
  frontend::Picture bare = window_->Capture();
  Pixel a = at(up, corner), b = at(bare, corner);
  EXPECT_LE(std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b), 6) << "square corner";
}

TEST(KeyMapping, KeysAndControllerButtons) {
  struct Case {
    int sdl;
    KeyCode key;
  };
  for (Case c : {Case{SDLK_LEFT, KeyCode::LeftArrow},
                 {SDLK_RIGHT, KeyCode::RightArrow},
                 {SDLK_ESCAPE, KeyCode::Escape},
                 {SDLK_AC_BACK, KeyCode::Escape},
                 {SDLK_RETURN, KeyCode::Return},
                 {SDLK_KP_ENTER, KeyCode::Return},
                 {SDLK_a, KeyCode::A},
                 {SDLK_z, KeyCode::Z},
                 {SDLK_0, KeyCode::Alpha0},
                 {SDLK_F11, KeyCode::F11}})
    EXPECT_EQ(frontend::KeyFromSdl(c.sdl), c.key) << c.sdl;
  EXPECT_FALSE(frontend::KeyFromSdl(SDLK_CAPSLOCK));
  for (Case c : {Case{SDL_CONTROLLER_BUTTON_DPAD_LEFT, KeyCode::LeftArrow},
                 {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, KeyCode::RightArrow},
                 {SDL_CONTROLLER_BUTTON_A, KeyCode::Return},
                 {SDL_CONTROLLER_BUTTON_B, KeyCode::Escape}})
    EXPECT_EQ(frontend::KeyFromControllerButton(c.sdl), c.key) << c.sdl;
  EXPECT_FALSE(frontend::KeyFromControllerButton(SDL_CONTROLLER_BUTTON_GUIDE));
}

// Keys and controller buttons reach the game as held/down/up key states.
TEST_F(WindowTest, KeysAndControllerReachTheGame) {
  Open([] { MakeCamera(); });
  PushKey(SDLK_LEFT, true);
  Step(1);
  EXPECT_TRUE(Input::GetKeyDown(KeyCode::LeftArrow));
  PushKey(SDLK_LEFT, false);
  PushKey(SDLK_ESCAPE, true);
  Step(1);
  EXPECT_TRUE(Input::GetKeyUp(KeyCode::LeftArrow));
  EXPECT_TRUE(Input::GetKeyDown(KeyCode::Escape));

  SDL_Event e{};
  e.type = SDL_CONTROLLERBUTTONDOWN;
  e.cbutton.button = SDL_CONTROLLER_BUTTON_DPAD_RIGHT;
  SDL_PushEvent(&e);
  Step(1);
  EXPECT_TRUE(Input::GetKey(KeyCode::RightArrow));
  e.type = SDL_CONTROLLERAXISMOTION;
  e.caxis.axis = SDL_CONTROLLER_AXIS_LEFTX;
  e.caxis.value = -30000;
  SDL_PushEvent(&e);
  Step(1);
  EXPECT_TRUE(Input::GetKeyDown(KeyCode::LeftArrow));
  e.caxis.value = 0;
  SDL_PushEvent(&e);
  Step(1);
  EXPECT_TRUE(Input::GetKeyUp(KeyCode::LeftArrow));
}

// Controller buttons reach the game by their binding names too, and a trigger pulled past
// half is a button: what the bindings (and the settings page's rebinding) read.
TEST_F(WindowTest, ControllerButtonsAndTriggersDriveTheirActions) {
  Open([] { MakeCamera(); });
  SDL_Event e{};
  e.type = SDL_CONTROLLERBUTTONDOWN;
  e.cbutton.button = SDL_CONTROLLER_BUTTON_Y;
  SDL_PushEvent(&e);
  Step(1);
  EXPECT_TRUE(Input::GetButtonDown("PadY"));
  EXPECT_TRUE(Input::GetAction(InputAction::LookBack));
  InputBindings::BindPadButton(InputAction::LookBack, "LeftShoulder");
  EXPECT_FALSE(Input::GetAction(InputAction::LookBack));
  e.type = SDL_CONTROLLERBUTTONUP;
  SDL_PushEvent(&e);
  e.type = SDL_CONTROLLERBUTTONDOWN;
  e.cbutton.button = SDL_CONTROLLER_BUTTON_LEFTSHOULDER;
  SDL_PushEvent(&e);
  Step(1);
  EXPECT_TRUE(Input::GetAction(InputAction::LookBack));

  struct Pull {
    int value;
    bool held;
  };
  // Down past half, held down to a third, up below it.
  e = {};
  e.type = SDL_CONTROLLERAXISMOTION;
  e.caxis.axis = SDL_CONTROLLER_AXIS_TRIGGERRIGHT;
  for (Pull p : {Pull{10000, false}, {20000, true}, {12000, true}, {9000, false}}) {
    e.caxis.value = static_cast<Sint16>(p.value);
    SDL_PushEvent(&e);
    Step(1);
    EXPECT_EQ(Input::GetButton("PadRightTrigger"), p.held) << p.value;
    EXPECT_NEAR(Input::GetActionValue(InputAction::Throttle), p.value / 32767.0f, 1e-4f);
  }
}

// The window takes the size and vsync the settings ask for.
TEST_F(WindowTest, TheWindowFollowsTheSettingsSizeAndVsync) {
  Open([] { MakeCamera(); });
  Step(1);
  Screen::SetWindowedSize(1600, 900);
  Screen::SetVSync(true);
  Step(3);
  EXPECT_EQ(window_->display().width(), 1600);
  EXPECT_EQ(window_->display().height(), 900);
  EXPECT_TRUE(window_->display().vSync());
  EXPECT_EQ(Screen::width(), 1600);
  Screen::SetWindowedSize(1280, 720);
  Screen::SetVSync(false);
  Step(3);
  EXPECT_EQ(window_->display().width(), 1280);
  EXPECT_FALSE(window_->display().vSync());
}

// The name field: a click focuses it, typing and backspace edit it, Enter ends the edit.
TEST_F(WindowTest, TypingIntoTheNameField) {
  std::string ended;
  Open([&] {
    MakeCamera();
    auto& canvas = MakeCanvas();
    auto& go = MakeChild(canvas, "NameField", {0, 0}, {400, 60});
    go.AddComponent<Image>();
    auto& field = go.AddComponent<InputField>();
    field.characterLimit = 6;
    field.onEndEdit.Subscribe([&](const std::string& t) { ended = t; });
  });
  Step(1);
  auto* field = GameObject::Find("NameField")->GetComponent<InputField>();
  auto type = [](const char* text) {
    SDL_Event e{};
    e.type = SDL_TEXTINPUT;
    std::snprintf(e.text.text, sizeof(e.text.text), "%s", text);
    SDL_PushEvent(&e);
  };
  type("x");
  Step(1);
  EXPECT_EQ(field->text, "");  // not focused yet
  Vector2 centre = CentreOf({440, 330, 400, 60});
  PushMouse(centre, true);
  PushMouse(centre, false);
  type("Zoé");
  Step(1);
  EXPECT_TRUE(field->focused);
  EXPECT_EQ(field->text, "Zoé");
  PushKey(SDLK_BACKSPACE, true);
  PushKey(SDLK_BACKSPACE, false);
  type("e racer");
  Step(1);
  EXPECT_EQ(field->text, "Zoe ra");  // the field's character limit holds
  PushKey(SDLK_RETURN, true);
  Step(1);
  EXPECT_EQ(ended, "Zoe ra");
  EXPECT_FALSE(field->focused);
}

// F11 flips full screen; a settings screen setting Screen::SetFullScreen is followed too.
TEST_F(WindowTest, FullScreenFromF11AndFromSettings) {
  Open([] { MakeCamera(); });
  Screen::SetFullScreen(false);
  Step(1);
  PushKey(SDLK_F11, true);
  PushKey(SDLK_F11, false);
  Step(2);
  EXPECT_TRUE(Screen::fullScreen());
  EXPECT_TRUE(window_->display().fullScreen());
  Screen::SetFullScreen(false);
  Step(2);
  EXPECT_FALSE(window_->display().fullScreen());
  EXPECT_EQ(Screen::width(), width());
}

// A vibration shakes the picture for a moment, then it settles.
TEST_F(WindowTest, VibrationShakesThePicture) {
  Open([] { BuildRoadScene({}); });
  Step(1);
  frontend::Picture still = window_->Capture();
  Handheld::Vibrate();
  Step(1);
  frontend::Picture shaken = window_->Capture();
  EXPECT_NE(still.rgba, shaken.rgba);
  Step(30);
  EXPECT_EQ(window_->Capture().rgba, still.rgba);
}

}  // namespace
}  // namespace frontend_test
