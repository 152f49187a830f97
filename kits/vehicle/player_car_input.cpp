#include "kits/vehicle/player_car_input.h"

#include <algorithm>
#include <cmath>

#include "kits/vehicle/car_controller.h"
#include "kits/vehicle/vehicle_settings.h"
#include "platform/input.h"
#include "platform/input_bindings.h"
#include "platform/time.h"
#include "platform/ui_widgets.h"

namespace vehicle {

using namespace engine;

namespace {

bool PointerOnVirtualButton() {
  for (const char* name : {"GAS", "BRAKE", "HANDBRAKE", "LEFT", "RIGHT"})
    if (Input::GetButton(name)) return true;
  return false;
}

// The wheel is the disc inside its rect: the rect's corners are the road beside it.
bool OnWheel(const Rect& r, Vector2 p) {
  float radius = std::min(r.width, r.height) / 2;
  return (p - r.center()).sqrMagnitude() <= radius * radius;
}

}  // namespace

void PlayerCarInput::Awake() {
  if (!car) car = GetComponent<CarController>();
}

float PlayerCarInput::TouchSteer() {
  switch (VehicleSettings::Instance().mobileControllerType) {
    case MobileControllerType::TouchScreen: {
      return (Input::GetButton("RIGHT") ? 1.0f : 0.0f) - (Input::GetButton("LEFT") ? 1.0f : 0.0f);
    }
    case MobileControllerType::Tilt: {
      Vector2 p = Input::pointerPosition();
      if (p.x < 0 || p.x > kReferenceWidth) return 0;
      // While the pointer holds a pedal it is not tilting: the last tilt stays.
      if (!PointerOnVirtualButton()) {
        float across = (p.x - kReferenceWidth / 2) / (kReferenceWidth / 2);
        float sign = across < 0 ? -1.0f : 1.0f;
        float beyond = std::max(0.0f, std::fabs(across) - tiltDeadZone);
        // Measuring from the dead zone's edge lets steering grow from zero without a jump. With
        // the defaults, a pointer 0.325 of the way across gives 0.275 / 0.55, half lock.
        tiltSteer_ = sign * Mathf::Clamp01(beyond / std::max(0.01f, tiltRange - tiltDeadZone));
      }
      return tiltSteer_;
    }
    case MobileControllerType::SteeringWheel:
      return WheelSteer(Time::deltaTime());
  }
  return 0;
}

float PlayerCarInput::WheelSteer(float dt) {
  RectTransform* wheel = steeringWheel.get();
  Vector2 p = Input::pointerPosition();
  if (wheel && Input::GetKeyDown(KeyCode::Mouse0) && OnWheel(wheel->CanvasRect(), p)) {
    dragging_ = true;
    lastPointer_ = p;
  }
  if (!Input::GetKey(KeyCode::Mouse0) || !wheel) dragging_ = false;
  if (dragging_) {
    // The wheel turns by the angle the pointer sweeps round its middle.
    Vector2 c = wheel->CanvasRect().center();
    Vector2 a = lastPointer_ - c, b = p - c;
    if (a.sqrMagnitude() > 25 && b.sqrMagnitude() > 25) {
      float turn = std::atan2(a.x * b.y - a.y * b.x, a.x * b.x + a.y * b.y) * Mathf::Rad2Deg;
      // Canvas y is up: a counter-clockwise sweep is positive, a turn to the left.
      wheelAngle_ = Mathf::Clamp(wheelAngle_ - turn, -wheelLock, wheelLock);
    }
    lastPointer_ = p;
  } else {
    wheelAngle_ = Mathf::MoveTowards(wheelAngle_, 0, wheelReturnRate * dt);
  }
  return wheelAngle_ / wheelLock;
}

void PlayerCarInput::Update() {
  CarController* c = car.get();
  if (!c) return;
  // Called even when keys or stick will win, so that the on-screen wheel still springs back and
  // the tilt stays current.
  float touch = TouchSteer();

  float keys = (Input::GetAction(InputAction::SteerRight) ? 1.0f : 0.0f) -
               (Input::GetAction(InputAction::SteerLeft) ? 1.0f : 0.0f);
  float stick = Input::GetAxis("LeftStickX");
  // The stick also presses the arrow keys (for the menus): when it is out, it alone steers.
  float steer = std::fabs(stick) > stickDeadZone ? stick : keys != 0 ? keys : touch;

  float throttle =
      std::max(Input::GetActionValue(InputAction::Throttle), Input::GetButton("GAS") ? 1.0f : 0.0f);
  float brake =
      std::max(Input::GetActionValue(InputAction::Brake), Input::GetButton("BRAKE") ? 1.0f : 0.0f);
  float handbrake =
      Input::GetAction(InputAction::Handbrake) || Input::GetButton("HANDBRAKE") ? 1.0f : 0.0f;
  c->input = {throttle, brake, Mathf::Clamp(steer, -1.0f, 1.0f), handbrake};
}

}  // namespace vehicle
