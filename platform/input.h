// Input: keys held, pressed and released (pressed and released read true for exactly one
// frame), named virtual buttons raised by on-screen controls, pointer clicks on UI buttons,
// and vibration. Feeds (window, input script, tests) queue events; the engine applies them
// at the start of the next frame.
#pragma once

#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/math.h"

namespace engine {

class GameObject;

enum class KeyCode {
  None, LeftArrow, RightArrow, UpArrow, DownArrow, Escape, Return, Space, Backspace, Tab,
  A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
  Alpha0, Alpha1, Alpha2, Alpha3, Alpha4, Alpha5, Alpha6, Alpha7, Alpha8, Alpha9,
  F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12, LeftShift, RightShift, Mouse0,
};

std::optional<KeyCode> KeyCodeFromName(const std::string& name);
std::string KeyCodeName(KeyCode key);

class InputState {
 public:
  // Feeds: queued until the next frame's input phase.
  void QueueKey(KeyCode key, bool down);
  void QueueButton(const std::string& name, bool down);
  void QueueClickAt(Vector2 screenPoint);
  void QueueClickObject(GameObject& buttonObject);
  void QueueText(const std::string& text);

  // Applied by the engine at the start of a frame.
  void BeginFrame();

  bool GetKey(KeyCode k) const { return held_.count(k) != 0; }
  bool GetKeyDown(KeyCode k) const { return down_.count(k) != 0; }
  bool GetKeyUp(KeyCode k) const { return up_.count(k) != 0; }
  bool GetButton(const std::string& n) const { return heldButtons_.count(n) != 0; }
  bool GetButtonDown(const std::string& n) const { return downButtons_.count(n) != 0; }
  bool GetButtonUp(const std::string& n) const { return upButtons_.count(n) != 0; }
  bool anyKeyDown() const { return !down_.empty() || !downButtons_.empty(); }
  const std::string& textThisFrame() const { return text_; }
  Vector2 mousePosition() const { return mouse_; }
  void SetMousePosition(Vector2 p) { mouse_ = p; }
  // The pointer on the reference canvas (as on-screen controls are laid out); off the
  // canvas, at (-1, -1), until a pointer has been seen.
  Vector2 pointerPosition() const { return pointer_; }
  void SetPointerPosition(Vector2 p) { pointer_ = p; }
  // Analogue axes by name, as a controller's sticks (-1..1) and triggers (0..1) report
  // them: "LeftStickX", "LeftTrigger", "RightTrigger". 0 until set.
  float GetAxis(const std::string& name) const;
  void SetAxis(const std::string& name, float value);

  // Clicks of this frame, handed to the UI by the engine.
  std::vector<Vector2> TakeClicks();
  std::vector<GameObject*> TakeObjectClicks();

  void Vibrate() { ++vibrations_; }
  int vibrations() const { return vibrations_; }

 private:
  struct Pending {
    enum Kind { Key, Button, Text } kind;
    KeyCode key;
    std::string name;
    bool down;
  };
  std::vector<Pending> queue_;
  std::set<KeyCode> held_, down_, up_;
  std::set<std::string> heldButtons_, downButtons_, upButtons_;
  std::vector<Vector2> clicks_, frameClicks_;
  std::vector<GameObject*> objectClicks_, frameObjectClicks_;
  std::string text_, pendingText_;
  Vector2 mouse_;
  Vector2 pointer_{-1, -1};
  std::map<std::string, float> axes_;
  int vibrations_ = 0;
};

// The game's view of the running engine's input.
namespace Input {
bool GetKey(KeyCode key);
bool GetKeyDown(KeyCode key);
bool GetKeyUp(KeyCode key);
bool GetButton(const std::string& name);
bool GetButtonDown(const std::string& name);
bool GetButtonUp(const std::string& name);
bool anyKeyDown();
Vector2 mousePosition();
Vector2 pointerPosition();
float GetAxis(const std::string& name);
}  // namespace Input

namespace Handheld {
void Vibrate();
}

}  // namespace engine
