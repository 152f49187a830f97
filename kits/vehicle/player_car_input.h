// The player's hands on the car: writes the car controller's inputs every frame from the
// keyboard (arrows or WASD, Space for the handbrake) and a controller (left stick, triggers;
// its X button is Space), which always work, and from the on-screen controls of the chosen
// mobile control type: pedal and arrow buttons ("GAS", "BRAKE", "HANDBRAKE", "LEFT",
// "RIGHT"), tilt (the pointer's place across the screen stands for the phone's tilt), or a
// steering wheel dragged round with the pointer.
#pragma once

#include "platform/math.h"
#include "platform/scene.h"

namespace engine {
class RectTransform;
}

namespace vehicle {

class CarController;

class PlayerCarInput : public engine::Behaviour {
 public:
  engine::Ref<CarController> car;  // the controller on this object unless set
  // The on-screen wheel, when the steering-wheel type is in use.
  engine::Ref<engine::RectTransform> steeringWheel;
  float stickDeadZone = 0.12f;
  // Tilt: the pointer this far from the screen's middle (fraction of its half width) is
  // full lock; within `tiltDeadZone` of it the car goes straight.
  float tiltRange = 0.6f;
  float tiltDeadZone = 0.05f;
  float wheelLock = 135;        // degrees the on-screen wheel turns for full lock
  float wheelReturnRate = 360;  // degrees per second it springs back once let go

  // The on-screen wheel's turn (degrees, + clockwise), for drawing it.
  float wheelAngle() const { return wheelAngle_; }
  // The pointer holds the on-screen wheel.
  bool wheelHeld() const { return dragging_; }

  void Awake() override;
  void Update() override;

 private:
  float TouchSteer();
  float WheelSteer(float dt);

  float wheelAngle_ = 0;
  bool dragging_ = false;
  engine::Vector2 lastPointer_;
  float tiltSteer_ = 0;
};

}  // namespace vehicle
