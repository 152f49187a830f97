// Pushes a car body that tilts too far back upright, and damps its turning about the push's
// axis, every physics step.
#pragma once

#include "platform/math.h"
#include "platform/physics.h"
#include "platform/scene.h"

class VehicleRestore : public engine::Behaviour {
 public:
  float maxAngle = 30;          // degrees of tilt allowed before the push starts
  float restoreStrength = 800;  // torque per degree beyond it
  float restoreDamping = 0.4f;  // of the turning about the push's axis
  engine::Ref<engine::Rigidbody> rigidBody;

  // What one step adds: a torque (force mode) and an immediate change of angular velocity.
  struct Push {
    bool applies = false;
    engine::Vector3 torque, velocityChange;
  };
  // A car exactly on its roof has no axis between its up and the world's: it then turns
  // about its own forward axis, onto a side and back up. The damping's base is kept in 0..1,
  // so a damping above 1 cannot raise a negative number to the step's power.
  static Push Compute(engine::Quaternion rotation, engine::Vector3 angularVelocity, float dt,
                      float maxAngle, float restoreStrength, float restoreDamping);

  void Awake() override;
  void FixedUpdate() override;
};
