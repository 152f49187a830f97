/*
 * Turns queued input into the state that game code reads during a frame. The Queue calls append to
 * lists, and BeginFrame replays them in order against the held sets, noting what changed as this
 * frame's presses and releases. Clicks move to a second pair of lists, from which they are taken
 * once. The functions in Input and Handheld forward to the current engine's state.
 */
#include "platform/input.h"

#include <cmath>
#include <map>

#include "platform/engine.h"

namespace engine {

namespace {
const std::map<std::string, KeyCode>& Names() {
  static const std::map<std::string, KeyCode> names = [] {
    std::map<std::string, KeyCode> m = {
        {"LeftArrow", KeyCode::LeftArrow}, {"RightArrow", KeyCode::RightArrow},
        {"UpArrow", KeyCode::UpArrow},     {"DownArrow", KeyCode::DownArrow},
        {"Escape", KeyCode::Escape},       {"Return", KeyCode::Return},
        {"Space", KeyCode::Space},         {"Backspace", KeyCode::Backspace},
        {"Tab", KeyCode::Tab},             {"LeftShift", KeyCode::LeftShift},
        {"RightShift", KeyCode::RightShift}, {"Mouse0", KeyCode::Mouse0},
    };
    // The three loops count up from A, Alpha0 and F1, so those runs must stay in order and
    // unbroken in the enum: i = 2 gives "C", "Alpha2" and "F3".
    for (int i = 0; i < 26; ++i)
      m[std::string(1, static_cast<char>('A' + i))] = static_cast<KeyCode>(static_cast<int>(KeyCode::A) + i);
    for (int i = 0; i < 10; ++i)
      m["Alpha" + std::to_string(i)] = static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha0) + i);
    for (int i = 0; i < 12; ++i)
      m["F" + std::to_string(i + 1)] = static_cast<KeyCode>(static_cast<int>(KeyCode::F1) + i);
    return m;
  }();
  return names;
}
}  // namespace

std::optional<KeyCode> KeyCodeFromName(const std::string& name) {
  auto it = Names().find(name);
  if (it == Names().end()) return std::nullopt;
  return it->second;
}

std::string KeyCodeName(KeyCode key) {
  for (auto& [n, k] : Names())
    if (k == key) return n;
  // A key without an entry in the table, KeyCode::None included, comes out as "None", which
  // KeyCodeFromName does not accept back.
  return "None";
}

void InputState::QueueKey(KeyCode key, bool down) { queue_.push_back({Pending::Key, key, {}, down}); }
void InputState::QueueButton(const std::string& name, bool down) {
  queue_.push_back({Pending::Button, KeyCode::None, name, down});
}
void InputState::QueueClickAt(Vector2 p) { clicks_.push_back(p); }
// The bare address is kept, so the object must still exist when the click is handled.
void InputState::QueueClickObject(GameObject& go) { objectClicks_.push_back(&go); }
void InputState::QueueText(const std::string& text) {
  queue_.push_back({Pending::Text, KeyCode::None, text, true});
}

void InputState::BeginFrame() {
  // Presses, releases and text last one frame, so they are emptied before the replay; the held
  // sets carry over.
  down_.clear();
  up_.clear();
  downButtons_.clear();
  upButtons_.clear();
  text_.clear();
  for (auto& e : queue_) {
    switch (e.kind) {
      case Pending::Key:
        if (e.down) {
          // A press counts only if the key was not already held, so a repeated down gives no
          // second edge, and an up for a key not held gives none. Down then up in one queue sets
          // both edges and leaves the key not held.
          if (held_.insert(e.key).second) down_.insert(e.key);
        } else if (held_.erase(e.key)) {
          up_.insert(e.key);
        }
        break;
      case Pending::Button:
        if (e.down) {
          if (heldButtons_.insert(e.name).second) downButtons_.insert(e.name);
        } else if (heldButtons_.erase(e.name)) {
          upButtons_.insert(e.name);
        }
        break;
      case Pending::Text:
        text_ += e.name;
        break;
    }
  }
  queue_.clear();
  // Clicks nobody took last frame are dropped here. The clear afterwards is needed because a
  // moved-from vector has no promised contents.
  frameClicks_ = std::move(clicks_);
  clicks_.clear();
  frameObjectClicks_ = std::move(objectClicks_);
  objectClicks_.clear();
}

float InputState::GetAxis(const std::string& name) const {
  auto it = axes_.find(name);
  return it == axes_.end() ? 0.0f : it->second;
}

void InputState::SetAxis(const std::string& name, float value) {
  // NaN and infinity become 0; finite values are stored without clamping.
  axes_[name] = std::isfinite(value) ? value : 0.0f;
}

// Moving the list out leaves it empty, so a second call in the same frame returns no clicks.
std::vector<Vector2> InputState::TakeClicks() { return std::move(frameClicks_); }
std::vector<GameObject*> InputState::TakeObjectClicks() { return std::move(frameObjectClicks_); }

namespace Input {
namespace {
InputState& S() { return Engine::Current().input(); }
}  // namespace
bool GetKey(KeyCode key) { return S().GetKey(key); }
bool GetKeyDown(KeyCode key) { return S().GetKeyDown(key); }
bool GetKeyUp(KeyCode key) { return S().GetKeyUp(key); }
bool GetButton(const std::string& name) { return S().GetButton(name); }
bool GetButtonDown(const std::string& name) { return S().GetButtonDown(name); }
bool GetButtonUp(const std::string& name) { return S().GetButtonUp(name); }
bool anyKeyDown() { return S().anyKeyDown(); }
Vector2 mousePosition() { return S().mousePosition(); }
Vector2 pointerPosition() { return S().pointerPosition(); }
float GetAxis(const std::string& name) { return S().GetAxis(name); }
}  // namespace Input

void Handheld::Vibrate() { Engine::Current().input().Vibrate(); }

}  // namespace engine
