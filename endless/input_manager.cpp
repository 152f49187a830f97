/*
 * Each frame reads the keyboard actions or the virtual buttons as down, up and held edges, and
 * Sample turns them into one command per direction. A press commands at once; a held direction
 * commands again whenever the countdown runs out. The result stands until the next sample.
 */
#include "endless/input_manager.h"

#include "platform/input_bindings.h"
#include "platform/time.h"

engine::Ref<InputManager> InputManager::instance_;

InputManager* InputManager::Instance() {
  return instance_.get();
}

void InputManager::Awake() {
  if (!instance_) instance_ = this;
}

void InputManager::OnDestroy() {
  if (instance_ == this) instance_.reset();
}

void InputManager::Update() {
  Edges l, r;
  if (keyboardControls) {
    using engine::InputAction;
    l = {engine::Input::GetActionDown(InputAction::SteerLeft),
         engine::Input::GetActionUp(InputAction::SteerLeft),
         engine::Input::GetAction(InputAction::SteerLeft)};
    r = {engine::Input::GetActionDown(InputAction::SteerRight),
         engine::Input::GetActionUp(InputAction::SteerRight),
         engine::Input::GetAction(InputAction::SteerRight)};
  } else {
    l = {engine::Input::GetButtonDown("LEFT"), engine::Input::GetButtonUp("LEFT"),
         engine::Input::GetButton("LEFT")};
    r = {engine::Input::GetButtonDown("RIGHT"), engine::Input::GetButtonUp("RIGHT"),
         engine::Input::GetButton("RIGHT")};
  }
  Sample(l, r, engine::Time::deltaTime());
}

bool InputManager::Command(const Edges& e, float deltaTime) {
  if (e.down) return true;
  if (e.up || !e.held) return false;
  // With a delay of 0.1 and frames of 0.04 seconds, the countdown goes 0.06, 0.02, -0.02, so the
  // command repeats on the third frame after the press. Holding both directions reduces it twice a
  // frame.
  inputCheckDelay -= deltaTime;
  if (inputCheckDelay <= 0) {
    inputCheckDelay = nextInputCheckDelay;
    return true;
  }
  return false;
}

void InputManager::Sample(Edges leftEdges, Edges rightEdges, float deltaTime) {
  left_ = Command(leftEdges, deltaTime);
  right_ = Command(rightEdges, deltaTime);
  // Nothing held: the countdown starts afresh. The commands stay as sampled, so a tap that
  // went down and up within this frame moves the car whichever way it points.
  if (!leftEdges.held && !rightEdges.held) inputCheckDelay = nextInputCheckDelay;
}
