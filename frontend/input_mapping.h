// Turns SDL's keyboard, mouse, touch and controller events into the engine's input:
// keys, clicks on UI buttons, the on-screen virtual buttons ("LEFT"/"RIGHT" and the driving
// pedals), the pointer and a controller's sticks and triggers as axes, typing into
// the focused input field, and hover/pressed states for drawing buttons.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/engine.h"
#include "platform/ui_widgets.h"

union SDL_Event;
struct _SDL_GameController;

namespace frontend {

// The engine key for an SDL key code, if the game knows that key.
std::optional<engine::KeyCode> KeyFromSdl(int sdlKeycode);
// The engine key a controller button stands for (D-pad: arrows; A/Start: Return; B: Escape).
std::optional<engine::KeyCode> KeyFromControllerButton(int sdlButton);
// The binding name of a controller button ("A", "DPadLeft", …); its virtual button is
// engine::PadVirtualButton of it.
std::optional<std::string> PadButtonFromSdl(int sdlButton);

class InputMapper {
 public:
  InputMapper() = default;
  ~InputMapper();
  InputMapper(const InputMapper&) = delete;
  InputMapper& operator=(const InputMapper&) = delete;

  // Starts SDL's controller support (controllers then arrive as device events).
  void Start();
  // One SDL event; the window size maps pointer positions to the canvas.
  void Handle(const SDL_Event& event, engine::Engine& engine, int width, int height);
  // Hover and pressed states of the button under the pointer, over this frame's UI in
  // drawing order (the order the draw walks anyway: no second walk of the scene).
  void UpdatePointer(engine::Engine& engine, const std::vector<engine::Graphic*>& drawOrder);
  // Vibrations the game asked for since the last call (rumbles any controller).
  int TakeVibrations(engine::Engine& engine);
  bool fullScreenToggled() const { return fullScreenToggled_; }
  void ClearToggles() { fullScreenToggled_ = false; }

 private:
  void PointerDown(engine::Engine& engine, engine::Vector2 canvasPoint);
  // Releases what the pointer held; `click` false when an ad took the release.
  void PointerUp(engine::Engine& engine, engine::Vector2 canvasPoint, bool click);
  // The field the pointer focused, while it still is focused; null otherwise.
  engine::InputField* Editing();
  void TypeInto(engine::InputField& field, const std::string& text);
  void Backspace(engine::InputField& field);
  void Unfocus();
  void ControllerKey(engine::Engine& engine, engine::KeyCode key, bool down);

  engine::Vector2 pointer_{-1, -1};  // off the canvas until the mouse moves
  bool pointerHeld_ = false;
  bool closingBanner_ = false;  // pressed on a banner's close box
  engine::Ref<engine::Button> pressedOn_;
  engine::Ref<engine::Selectable> shown_;  // the selectable whose hover/pressed we set
  std::vector<std::string> heldVirtual_;
  engine::Ref<engine::InputField> focused_;
  std::vector<_SDL_GameController*> controllers_;
  int stickDirection_ = 0;  // −1 left, 0, +1 right
  bool leftTriggerHeld_ = false, rightTriggerHeld_ = false;
  int vibrationsSeen_ = 0;
  bool fullScreenToggled_ = false;
  bool controllersStarted_ = false;
};

}  // namespace frontend
