#include "endless/input_manager.h"

#include "platform/input.h"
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
    l = {engine::Input::GetKeyDown(engine::KeyCode::LeftArrow),
         engine::Input::GetKeyUp(engine::KeyCode::LeftArrow),
         engine::Input::GetKey(engine::KeyCode::LeftArrow)};
    r = {engine::Input::GetKeyDown(engine::KeyCode::RightArrow),
         engine::Input::GetKeyUp(engine::KeyCode::RightArrow),
         engine::Input::GetKey(engine::KeyCode::RightArrow)};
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
