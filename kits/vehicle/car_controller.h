// The car's driver controls and everything between them and the wheels: steering that
// narrows with speed, the drivetrain, brakes and handbrake, the reverse gear a held brake
// selects once stopped, the anti-lock and traction assists, and air drag and downforce.
// Whoever drives (the player's input, a path driver) writes `input`; the controller reads it
// each physics step. While `canControl` is false the input is ignored and the brakes hold.
#pragma once

#include <vector>

#include "kits/vehicle/drivetrain.h"
#include "kits/vehicle/vehicle_tuning.h"
#include "platform/physics.h"
#include "platform/scene.h"

namespace vehicle {

class WheelSet;

struct CarInputs {
  float throttle = 0;   // 0..1
  float brake = 0;      // 0..1; held when stopped it backs the car up
  float steer = 0;      // -1 (left) .. 1 (right)
  float handbrake = 0;  // 0..1, on the rear wheels
};

class CarController : public engine::Behaviour {
 public:
  VehicleTuning tuning;
  bool canControl = true;
  // The player's car: the stored "AutoAcceleration" (1) holds its throttle open.
  bool isPlayer = false;
  CarInputs input;

  // Along the car's heading: negative when reversing.
  float forwardSpeed() const;  // m/s
  float speedKmh() const { return forwardSpeed() * 3.6f; }
  float rpm() const { return drivetrain_.rpm(); }
  int gear() const { return drivetrain_.gear(); }  // -1 reverse
  bool autoAcceleration() const { return autoAcceleration_; }
  // What the controller applied at the last step, after the rules above (0..1).
  float appliedThrottle() const { return throttle_; }
  float appliedBrake() const { return brake_; }
  float steerAngle() const { return steer_; }  // degrees, of the front wheels

  // The widest the front wheels turn at this speed (m/s), in degrees.
  float MaxSteerAngle(float speed) const;
  // Sideways acceleration the tyres hold in a steady turn on level ground (m/s²).
  float LateralGripEstimate() const;
  float wheelbase() const { return wheelbase_; }
  const Drivetrain& drivetrain() const { return drivetrain_; }
  WheelSet* wheels() const { return wheels_; }

  // After the car has been put down somewhere new: first gear, wheels straight.
  void ResetDriving();
  // Reads the body's mass and the wheel groups of the vehicle registry again (the message
  // "ResetPhysics").
  void ResetPhysics();

  void Awake() override;
  void Start() override;
  void OnEnable() override;
  void OnDisable() override;
  void FixedUpdate() override;

 private:
  void Park();
  void Drive(float dt);
  void ApplyAero();

  engine::Rigidbody* rb_ = nullptr;
  WheelSet* wheels_ = nullptr;
  Drivetrain drivetrain_;
  std::vector<int> front_, rear_;
  float wheelbase_ = 2.6f;
  bool autoAcceleration_ = false;
  float steer_ = 0;
  float reverseTimer_ = 0;
  float throttle_ = 0, brake_ = 0;
  float gravity_ = 9.81f;  // m/s², read once a step
};

}  // namespace vehicle
