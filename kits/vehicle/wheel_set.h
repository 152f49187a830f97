// The ray-cast wheels of a car body: each wheel casts a ray down its suspension from a mount
// point on the body; where it meets the ground a spring and damper (and an anti-roll bar
// across each axle) carry the body, and the tyre's slip gives the forces along and across
// the road. Wheel spin is a state of its own, turned by the drive and brake torques and by
// the road. Forces go to the body as forces at the contact points.
#pragma once

#include <vector>

#include "kits/vehicle/vehicle_tuning.h"
#include "platform/physics.h"
#include "platform/scene.h"

namespace vehicle {

struct WheelConfig {
  engine::Vector3 mount;  // body-local, where the ray starts (the top of the travel)
  bool left = true;
  float lateralGrip = 1;  // times the tyre's grip across
};

// What the controller asks of one wheel for the next step.
struct WheelControl {
  float driveTorque = 0;  // N·m, positive forwards
  float brakeTorque = 0;  // N·m, >= 0, against the wheel's turning
  float steerAngle = 0;   // degrees, positive to the right
};

struct WheelState {
  bool grounded = false;
  engine::Vector3 contactPoint;   // on the ground, or the end of the ray when in the air
  engine::Vector3 contactNormal;  // the ground's, or the body's up when in the air
  engine::Ref<engine::Collider> ground;
  float compression = 0;      // m, 0 at full droop
  float load = 0;             // N pressing the tyre on the road
  float angularVelocity = 0;  // rad/s, positive rolling forwards
  float spinAngle = 0;        // degrees, for the wheel's drawing
  float slipRatio = 0;
  float slipAngle = 0;                            // radians
  float combinedSlip = 0;                         // 1 at the grip peak
  float longitudinalForce = 0, lateralForce = 0;  // N, on the road plane
  float sliding = 0;  // 0..1, how hard the tyre slides (skid sound and marks)
};

class WheelSet : public engine::Behaviour {
 public:
  // Front pair first: left, right, then the rear pair (each pair is an axle).
  std::vector<WheelConfig> wheels;
  std::vector<WheelControl> controls;
  TyreTuning tyres;
  SuspensionTuning suspension;
  float sprungMass = 1200;  // the spring rates follow from it and the suspension's frequency
  int groundMask = engine::Physics::DefaultRaycastLayers;
  // A car controller steps the wheels itself, after setting their controls; otherwise they
  // step on their own with the controls they hold.
  bool steppedByController = false;

  int wheelCount() const { return static_cast<int>(wheels.size()); }
  const WheelState& state(int i) const { return states_[i]; }
  engine::Vector3 ContactPoint(int i) const { return states_[i].contactPoint; }
  engine::Vector3 ContactNormal(int i) const { return states_[i].contactNormal; }
  // The body's heading.
  engine::Vector3 forward() const;
  int groundedCount() const;
  // Spin speed and travel of every wheel back to rest, as after the car is put down anew.
  void ResetWheels();

  void Step(float dt);

  void Awake() override;
  void FixedUpdate() override;

 private:
  void Fit();
  float SpringRate() const;
  float DamperRate() const;
  void Cast(int i, engine::Transform& t);
  // The contact's frame on the road and its speed there.
  struct Contact {
    engine::Vector3 forward, side;
    float along = 0, across = 0;  // m/s
    bool valid = false;
  };
  Contact Measure(int i) const;
  void Push(engine::Vector3 force, engine::Vector3 at);
  bool Holds(int i, const Contact& c) const;
  void TyreStep(int i, const Contact& c, float massShare, float holdShare, float dt);

  engine::Rigidbody* rb_ = nullptr;
  std::vector<WheelState> states_;
  std::vector<float> prevCompression_;
  std::vector<float> springForce_;
  std::vector<Contact> contacts_;
  engine::Vector3 gravity_;
  // The body as the step found it, and the forces gathered for it.
  struct Frame {
    engine::Vector3 up, forward, right;
    engine::Vector3 centreOfMass, velocity, spin;
    engine::Vector3 force, torque;
  } frame_;
};

}  // namespace vehicle
