/*
 * Sorts SDL events into calls on the engine's input queue and keeps the state that links one event
 * to the next. Handle is the entry point: keys and controller buttons pass through the lookup
 * functions, while left mouse presses and releases meet the ad and banner checks before
 * PointerDown and PointerUp. PointerDown records the button hit, the virtual buttons raised and
 * the field focused; PointerUp and the key and text cases act on that record. UpdatePointer works
 * apart from the events, reading the same pointer state to mark what is hovered or pressed.
 */
#include "frontend/input_mapping.h"

#include <SDL.h>

#include <algorithm>

#include "frontend/ads_overlay.h"
#include "frontend/ui_renderer.h"
#include "platform/input_bindings.h"
#include "platform/utf8_text.h"

namespace frontend {

using namespace engine;

// Letters, digits and F-keys are mapped by their distance from the start of their run, so KeyCode
// must keep each run consecutive too: SDLK_c is 2 past SDLK_a and gives A + 2.
std::optional<KeyCode> KeyFromSdl(int k) {
  if (k >= SDLK_a && k <= SDLK_z)
    return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (k - SDLK_a));
  if (k >= SDLK_0 && k <= SDLK_9)
    return static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha0) + (k - SDLK_0));
  if (k >= SDLK_F1 && k <= SDLK_F12)
    return static_cast<KeyCode>(static_cast<int>(KeyCode::F1) + (k - SDLK_F1));
  switch (k) {
    case SDLK_LEFT:
      return KeyCode::LeftArrow;
    case SDLK_RIGHT:
      return KeyCode::RightArrow;
    case SDLK_UP:
      return KeyCode::UpArrow;
    case SDLK_DOWN:
      return KeyCode::DownArrow;
    case SDLK_ESCAPE:
    // Android's back button arrives as this key code, so it acts as Escape.
    case SDLK_AC_BACK:
      return KeyCode::Escape;
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
      return KeyCode::Return;
    case SDLK_SPACE:
      return KeyCode::Space;
    case SDLK_BACKSPACE:
      return KeyCode::Backspace;
    case SDLK_TAB:
      return KeyCode::Tab;
    case SDLK_LSHIFT:
      return KeyCode::LeftShift;
    case SDLK_RSHIFT:
      return KeyCode::RightShift;
    default:
      return std::nullopt;
  }
}

// Buttons without a menu meaning, such as Y and the shoulders, give nothing here but still reach
// the game by name through PadButtonFromSdl.
std::optional<KeyCode> KeyFromControllerButton(int b) {
  switch (b) {
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
      return KeyCode::LeftArrow;
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
      return KeyCode::RightArrow;
    case SDL_CONTROLLER_BUTTON_DPAD_UP:
      return KeyCode::UpArrow;
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
      return KeyCode::DownArrow;
    case SDL_CONTROLLER_BUTTON_A:
    case SDL_CONTROLLER_BUTTON_START:
      return KeyCode::Return;
    case SDL_CONTROLLER_BUTTON_B:
    case SDL_CONTROLLER_BUTTON_BACK:
      return KeyCode::Escape;
    case SDL_CONTROLLER_BUTTON_X:
      return KeyCode::Space;
    default:
      return std::nullopt;
  }
}

std::optional<std::string> PadButtonFromSdl(int b) {
  switch (b) {
    case SDL_CONTROLLER_BUTTON_A:
      return "A";
    case SDL_CONTROLLER_BUTTON_B:
      return "B";
    case SDL_CONTROLLER_BUTTON_X:
      return "X";
    case SDL_CONTROLLER_BUTTON_Y:
      return "Y";
    case SDL_CONTROLLER_BUTTON_BACK:
      return "Back";
    case SDL_CONTROLLER_BUTTON_START:
      return "Start";
    case SDL_CONTROLLER_BUTTON_LEFTSTICK:
      return "LeftStick";
    case SDL_CONTROLLER_BUTTON_RIGHTSTICK:
      return "RightStick";
    case SDL_CONTROLLER_BUTTON_LEFTSHOULDER:
      return "LeftShoulder";
    case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER:
      return "RightShoulder";
    case SDL_CONTROLLER_BUTTON_DPAD_UP:
      return "DPadUp";
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
      return "DPadDown";
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
      return "DPadLeft";
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
      return "DPadRight";
    default:
      return std::nullopt;
  }
}

namespace {

// The on-screen controls: UI objects named after the virtual button they raise.
constexpr const char* kVirtualButtons[] = {"LEFT", "RIGHT", "GAS", "BRAKE", "HANDBRAKE"};

// The first match in the engine's object order wins, and `name` is written only on a hit. The walk
// has no early exit, so once something is found the remaining objects return at once. A control
// with no Graphic still counts; one with no RectTransform cannot be hit.
GameObject* VirtualButtonAt(Vector2 p, std::string& name) {
  GameObject* found = nullptr;
  Engine::Current().ForEachObject([&](GameObject& go) {
    if (found || !go.activeInHierarchy()) return;
    for (const char* n : kVirtualButtons) {
      if (go.name != n) continue;
      auto* rt = go.GetComponent<RectTransform>();
      auto* graphic = go.GetComponent<Graphic>();
      if (graphic && !graphic->IsVisible()) continue;  // a hidden HUD's controls do nothing
      if (rt && rt->CanvasRect().Contains(p)) {
        found = &go;
        name = n;
      }
    }
  });
  return found;
}

// Null means the axis is not passed on, as with the right stick and the left stick's vertical
// axis.
const char* AxisName(int sdlAxis) {
  switch (sdlAxis) {
    case SDL_CONTROLLER_AXIS_LEFTX:
      return "LeftStickX";
    case SDL_CONTROLLER_AXIS_TRIGGERLEFT:
      return "LeftTrigger";
    case SDL_CONTROLLER_AXIS_TRIGGERRIGHT:
      return "RightTrigger";
    default:
      return nullptr;
  }
}

InputField* FieldAt(Vector2 p) {
  for (InputField* f : FindObjectsOfType<InputField>()) {
    auto* rt = f->GetComponent<RectTransform>();
    if (f->IsInteractable() && rt && rt->CanvasRect().Contains(p)) return f;
  }
  return nullptr;
}

}  // namespace

void InputMapper::Start() {
  // SDL returns 0 on success. The flag makes the destructor give back the subsystem only if this
  // call obtained it.
  controllersStarted_ = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
}

InputMapper::~InputMapper() {
  // Controllers are closed first, while the subsystem that owns them is still running.
  for (auto* c : controllers_) SDL_GameControllerClose(c);
  if (controllersStarted_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

void InputMapper::ControllerKey(Engine& engine, KeyCode key, bool down) {
  engine.input().QueueKey(key, down);
}

void InputMapper::Handle(const SDL_Event& e, Engine& engine, int width, int height) {
  InputState& in = engine.input();
  switch (e.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      bool down = e.type == SDL_KEYDOWN;
      SDL_Keycode sym = e.key.keysym.sym;
      InputField* editing = Editing();
      // Held keys repeat only for deleting text; the engine gets one press however long the key is
      // down.
      if (down && e.key.repeat) {
        if (sym == SDLK_BACKSPACE && editing) Backspace(*editing);
        return;
      }
      // Two presses before ClearToggles cancel out. F11 is also queued as an ordinary key further
      // down.
      if (down && sym == SDLK_F11) fullScreenToggled_ = !fullScreenToggled_;
      // The field being edited here takes its editing keys: were they queued too, the
      // game's own text entry would act on them a second time.
      if (down && editing) {
        if (sym == SDLK_BACKSPACE) {
          Backspace(*editing);
          break;
        }
        if (sym == SDLK_RETURN || sym == SDLK_KP_ENTER) {
          // EndEdit comes before Unfocus, which only drops the focus and does not finish the edit.
          editing->EndEdit();
          Unfocus();
          break;
        }
      }
      if (auto key = KeyFromSdl(sym)) in.QueueKey(*key, down);
      break;
    }
    case SDL_TEXTINPUT:
      // Typed text goes one way only: into the field being edited here, else to the
      // engine's text input (which the game's text entry reads).
      if (InputField* editing = Editing())
        TypeInto(*editing, e.text.text);
      else
        in.QueueText(e.text.text);
      break;
    case SDL_MOUSEMOTION:
      pointer_ = WindowToCanvas(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y),
                                width, height);
      // SDL counts y down from the top and the mouse position counts up from the bottom: in a
      // window 720 high, y = 20 becomes 700. The canvas point is kept separately in pointer_.
      in.SetMousePosition(
          {static_cast<float>(e.motion.x), static_cast<float>(height - e.motion.y)});
      in.SetPointerPosition(pointer_);
      break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      if (e.button.button != SDL_BUTTON_LEFT) break;
      pointer_ = WindowToCanvas(static_cast<float>(e.button.x), static_cast<float>(e.button.y),
                                width, height);
      in.SetMousePosition(
          {static_cast<float>(e.button.x), static_cast<float>(height - e.button.y)});
      in.SetPointerPosition(pointer_);
      bool down = e.type == SDL_MOUSEBUTTONDOWN;
      if (AdCoversScreen(engine)) {
        // The ad takes the pointer; the game under it sees nothing.
        if (!down) {
          ClickAd(engine, pointer_);
          // Passing false still lets go of virtual buttons pressed before the ad appeared, but
          // queues no click on the game's UI.
          PointerUp(engine, pointer_, false);
        }
        break;
      }
      // A banner's close box takes its press and release; the game under it sees neither.
      if (down && OnBannerClose(engine, pointer_)) {
        closingBanner_ = true;
        break;
      }
      // The release is taken even if the pointer has slid off the box since the press;
      // ClickBannerClose is given the point where it ended.
      if (!down && closingBanner_) {
        closingBanner_ = false;
        ClickBannerClose(engine, pointer_);
        break;
      }
      in.QueueKey(KeyCode::Mouse0, down);
      if (down)
        PointerDown(engine, pointer_);
      else
        PointerUp(engine, pointer_, true);
      break;
    }
    case SDL_CONTROLLERDEVICEADDED:
      // For an added device `which` is a device index, but for a removed one it is an instance ID,
      // hence the lookup through the joystick below.
      if (auto* c = SDL_GameControllerOpen(e.cdevice.which)) controllers_.push_back(c);
      break;
    case SDL_CONTROLLERDEVICEREMOVED:
      for (auto it = controllers_.begin(); it != controllers_.end(); ++it) {
        if (SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(*it)) == e.cdevice.which) {
          SDL_GameControllerClose(*it);
          controllers_.erase(it);
          // Erasing invalidates the iterator, so the loop has to stop here.
          break;
        }
      }
      break;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP: {
      bool down = e.type == SDL_CONTROLLERBUTTONDOWN;
      // One press can raise two things: A queues the Return key for menus and also the pad's own
      // "A" button for bindings.
      if (auto key = KeyFromControllerButton(e.cbutton.button)) ControllerKey(engine, *key, down);
      if (auto pad = PadButtonFromSdl(e.cbutton.button))
        in.QueueButton(PadVirtualButton(*pad), down);
      break;
    }
    case SDL_CONTROLLERAXISMOTION:
      // The sticks and triggers as analogue axes too, for driving.
      if (auto axis = AxisName(e.caxis.axis))
        in.SetAxis(axis, std::clamp(e.caxis.value / 32767.0f, -1.0f, 1.0f));
      if (e.caxis.axis == SDL_CONTROLLER_AXIS_TRIGGERLEFT ||
          e.caxis.axis == SDL_CONTROLLER_AXIS_TRIGGERRIGHT) {
        // A trigger is a button too, past half its travel (and until back under a third).
        bool left = e.caxis.axis == SDL_CONTROLLER_AXIS_TRIGGERLEFT;
        bool& held = left ? leftTriggerHeld_ : rightTriggerHeld_;
        // With 16000 to press and 11000 to let go, a trigger read as 15000, 17000, 12000, 10000 is
        // up, down, still down, up. Jitter near one threshold therefore cannot make it flicker,
        // and the button is queued only on a change.
        bool now = e.caxis.value > 16000 || (held && e.caxis.value > 11000);
        if (now != held)
          in.QueueButton(PadVirtualButton(left ? "LeftTrigger" : "RightTrigger"), now);
        held = now;
      }
      if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX) {
        // The stick works like the D-pad, with a dead zone and some hysteresis.
        int v = e.caxis.value;
        // Between 8000 and 16000 the last direction stays: -17000 gives left, easing back to
        // -10000 is still left, and -7000 gives centre.
        int dir = v < -16000 ? -1 : v > 16000 ? 1 : (std::abs(v) < 8000 ? 0 : stickDirection_);
        if (dir == stickDirection_) break;
        // The old arrow is released before the new one is pressed, so a stick flung from left to
        // right never leaves both held.
        if (stickDirection_ != 0)
          ControllerKey(engine, stickDirection_ < 0 ? KeyCode::LeftArrow : KeyCode::RightArrow,
                        false);
        if (dir != 0)
          ControllerKey(engine, dir < 0 ? KeyCode::LeftArrow : KeyCode::RightArrow, true);
        stickDirection_ = dir;
      }
      break;
    default:
      break;
  }
}

void InputMapper::PointerDown(Engine& engine, Vector2 p) {
  pointerHeld_ = true;
  pressedOn_ = UI::HitTest(p);
  std::string name;
  if (VirtualButtonAt(p, name)) {
    // The button is raised on the press itself, not on a click, so a pedal acts for as long as it
    // is held.
    engine.input().QueueButton(name, true);
    heldVirtual_.push_back(name);
  }
  InputField* field = FieldAt(p);
  InputField* editing = Editing();
  // Pressing the field already being edited leaves the edit alone. Pressing anywhere else, empty
  // space included, ends it.
  if (field != editing) {
    if (editing) editing->EndEdit();
    Unfocus();
    if (field) {
      field->focused = true;
      focused_ = field;
    }
  }
}

void InputMapper::PointerUp(Engine& engine, Vector2 p, bool click) {
  pointerHeld_ = false;
  // A touch on an on-screen control already raised its virtual button; a click on top would
  // raise it a second time through the control's own handler.
  if (!heldVirtual_.empty()) click = false;
  // Released by remembered name and not by position, so sliding off a pedal before lifting does
  // not leave it stuck down.
  for (const auto& name : heldVirtual_) engine.input().QueueButton(name, false);
  heldVirtual_.clear();
  // A click is a press and a release on the same button, as on a phone.
  Button* pressed = pressedOn_.get();
  pressedOn_ = nullptr;
  // The second hit test drops the click when the pointer was dragged off the button before the
  // release.
  if (click && pressed && UI::HitTest(p) == pressed) engine.input().QueueClickAt(p);
}

void InputMapper::UpdatePointer(Engine& engine, const std::vector<Graphic*>& drawOrder) {
  // Until the mouse first moves it is off the canvas and over nothing: no walk of the UI.
  const bool offCanvas = pointer_.x < 0 && pointer_.y < 0;
  // With no target, off the canvas or under an ad, the previous selectable still has its highlight
  // cleared below.
  Selectable* target =
      offCanvas || AdCoversScreen(engine) ? nullptr : UI::HitTest(pointer_, drawOrder);
  if (Selectable* old = shown_.get(); old && old != target) {
    old->hovered = false;
    old->pressed = false;
  }
  shown_ = target;
  if (target) {
    target->hovered = true;
    // Dragging off a held button shows it unpressed and dragging back shows it pressed again,
    // matching what a release there would do.
    target->pressed = pointerHeld_ && pressedOn_.get() == target;
  }
}

// Asking also tidies up: a field whose `focused` flag was cleared elsewhere is forgotten here, so
// call this and do not read focused_ directly.
InputField* InputMapper::Editing() {
  InputField* f = focused_.get();
  if (f && !f->focused) focused_ = nullptr;  // the game ended the edit itself
  return focused_.get();
}

void InputMapper::TypeInto(InputField& field, const std::string& text) {
  // Text is added at the end, as there is no caret, and goes through SetText instead of being
  // written to the field directly.
  field.SetText(field.text + text);
}

void InputMapper::Backspace(InputField& field) {
  std::string t = field.text;
  Utf8::PopBack(t);
  field.SetText(t);
}

// Clears both the field's own flag and the reference to it; does nothing harmful when no field is
// focused.
void InputMapper::Unfocus() {
  if (auto* f = focused_.get()) f->focused = false;
  focused_ = nullptr;
}

// The engine keeps a running count, so the difference from the last one seen is what is new: 3
// seen and 5 now returns 2. Several requests between calls make one rumble of 250 ms on each open
// controller.
int InputMapper::TakeVibrations(Engine& engine) {
  int now = engine.input().vibrations();
  int fresh = now - vibrationsSeen_;
  // Updated even when no controller is open, so old requests are not saved up for one plugged in
  // later.
  vibrationsSeen_ = now;
  if (fresh > 0)
    for (auto* c : controllers_) SDL_GameControllerRumble(c, 0xA000, 0xC000, 250);
  return fresh;
}

}  // namespace frontend
