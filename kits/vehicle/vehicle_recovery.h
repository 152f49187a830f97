// Puts a car back on its wheels when it cannot carry on: lying on its side or roof, stuck
// (its driver asking for speed it does not get), or off the road, each for long enough. Where
// it goes is the race's to say through `resetPose` (the racing line, say); without one the
// car is set upright where it is.
#pragma once

#include <functional>

#include "kits/vehicle/pose.h"
#include "platform/events.h"
#include "platform/physics.h"
#include "platform/scene.h"

namespace vehicle {

class CarController;

class VehicleRecovery : public engine::Behaviour {
 public:
  float flippedDelay = 3;  // s tilted past `flippedTilt` (and slow) before the reset
  float flippedTilt = 65;  // degrees from upright
  float stuckDelay = 5;    // s below `stuckSpeed` with the pedals pressed
  float stuckSpeed = 1;    // m/s
  float offRoadDelay = 4;  // s with `offRoad` true
  float lift = 0.3f;       // m above the pose it is put down at

  // Where to put the car; false leaves it upright where it stands.
  std::function<bool(const engine::GameObject& car, Pose& pose)> resetPose;
  // Whether the car is off the road; none means never.
  std::function<bool(const engine::GameObject& car)> offRoad;
  // After every reset, with the car.
  engine::Event<engine::GameObject&> resetDone;

  int resets() const { return resets_; }
  // What the car has been waiting in, seconds (the longest of the three).
  float waiting() const;
  // Puts it back now.
  void ResetNow();
  // Puts it back at the next frame, as when it has waited long enough (the race asks it of a
  // car going the wrong way).
  void RequestReset() { due_ = true; }

  void Awake() override;
  void FixedUpdate() override;
  void Update() override;

 private:
  engine::Rigidbody* rb_ = nullptr;
  CarController* car_ = nullptr;
  float flipped_ = 0, stuck_ = 0, offRoad_ = 0;
  bool due_ = false;
  int resets_ = 0;
};

}  // namespace vehicle
