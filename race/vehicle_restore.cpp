/*
 * Splits each physics step in two: Compute works out the push from plain values alone, and
 * FixedUpdate feeds it the body's state and applies the result. Awake looks for a body on the same
 * object only when none was assigned.
 */
#include "race/vehicle_restore.h"

#include <cmath>

#include "platform/time.h"

using namespace engine;

VehicleRestore::Push VehicleRestore::Compute(Quaternion rotation, Vector3 w, float dt,
                                             float maxAngle, float strength, float damping) {
  Push push;
  Vector3 u = rotation * Vector3::up();
  float angle = Vector3::Angle(u, Vector3::up());
  // Written as a negated test so that an angle that is not a number also gives no push.
  if (!(angle > maxAngle)) return push;
  // Turning about this axis takes the car's up towards the world's by the shortest way.
  Vector3 axis = Vector3::Cross(u, Vector3::up());
  if (axis.magnitude() < 1e-4f) axis = rotation * Vector3::forward();
  axis = axis.normalized();
  if (axis == Vector3::zero()) return push;
  push.applies = true;
  // Only the excess counts: at the default settings a tilt of 40 degrees gives (40 - 30) * 800 =
  // 8000.
  push.torque = axis * ((angle - maxAngle) * strength);
  float base = Mathf::Clamp01(1 - damping);
  push.velocityChange = axis * (-Vector3::Dot(w, axis) * std::pow(base, dt));
  return push;
}

void VehicleRestore::Awake() {
  if (!rigidBody) rigidBody = GetComponent<Rigidbody>();
}

void VehicleRestore::FixedUpdate() {
  Rigidbody* rb = rigidBody.get();
  if (!rb) return;
  Push p = Compute(rb->rotation(), rb->angularVelocity(), Time::fixedDeltaTime(), maxAngle,
                   restoreStrength, restoreDamping);
  if (!p.applies) return;
  rb->AddTorque(p.torque, ForceMode::Force);
  rb->AddTorque(p.velocityChange, ForceMode::VelocityChange);
}
