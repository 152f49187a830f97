// Rigidbody: what game code reads and sets; the world applies it at the next step.
#include <cmath>

#include "platform/log.h"
#include "platform/physics.h"
#include "platform/physics_records.h"
#include "platform/physics_world.h"

namespace engine {

namespace {

// Each value is a separate bit, so one mask can remember which kinds of bad input have been
// reported.
enum Warning : unsigned {
  kBadMass = 1,
  kBadForce = 2,
  kBadVelocity = 4,
  kBadInertia = 64,
  kBadCenter = 128
};

// Gives null when there is no engine or no physics world in it, so callers that may run during
// teardown test the result instead of assuming a world.
PhysicsWorld* WorldIfAny() {
  return Engine::HasCurrent() ? Engine::Current().FindService<PhysicsWorld>() : nullptr;
}

// Formats with six significant digits at most, so 0.5 reads "0.5" and 1500000 reads "1.5e+06"; the
// longest such text fits the buffer.
std::string Number(float v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%g", v);
  return buf;
}

}  // namespace

// Logs the first problem of a kind on this body and drops later ones, so a bad value set every
// frame does not flood the log. The bit is not cleared here.
bool Rigidbody::WarnOnce(unsigned kind, const std::string& text) {
  if (warned_ & kind) return false;
  warned_ |= kind;
  Debug::LogWarning(text);
  return true;
}

void Rigidbody::OnEnable() {
  Engine::Current().GetService<PhysicsWorld>().Register(*this);
}

void Rigidbody::OnDisable() {
  if (PhysicsWorld* w = WorldIfAny()) w->Unregister(*this);
}

// The mass must stay finite and above zero because AddForce divides by it. A rejected value leaves
// the old mass in force.
void Rigidbody::SetMass(float mass) {
  if (!std::isfinite(mass) || mass <= 0) {
    WarnOnce(kBadMass, "Rigidbody on '" + gameObject().name + "': mass " + Number(mass) +
                           " is not a positive number; keeping " + Number(mass_));
    return;
  }
  mass_ = mass;
  // Without a record there is nothing to mark, and the stored field is enough. With one, the mark
  // tells the world that its built shape data is out of date.
  if (record_) record_->shapeDirty = true;
}

// Forces queued by AddForce do not show here, since they go to separate accumulators and leave
// this field alone.
Vector3 Rigidbody::velocity() const {
  return velocity_;
}

void Rigidbody::SetVelocity(Vector3 v) {
  if (!v.isFinite()) {
    WarnOnce(kBadVelocity, "Rigidbody on '" + gameObject().name +
                               "': ignored a velocity that is not a finite number");
    return;
  }
  velocity_ = v;
}

Vector3 Rigidbody::angularVelocity() const {
  return angularVelocity_;
}

void Rigidbody::SetAngularVelocity(Vector3 w) {
  if (!w.isFinite()) {
    // Shares its warning bit with SetVelocity, so a bad value in either silences the message for
    // both.
    WarnOnce(kBadVelocity, "Rigidbody on '" + gameObject().name +
                               "': ignored a velocity that is not a finite number");
    return;
  }
  angularVelocity_ = w;
}

Vector3 Rigidbody::centerOfMass() const {
  // The stored centre may lag behind a change of shape or mass, so the world gets the chance to
  // rebuild the record before the field is read.
  if (record_)
    if (PhysicsWorld* w = WorldIfAny()) w->EnsureBuilt(*record_);
  return centerOfMass_;
}

void Rigidbody::SetCenterOfMass(Vector3 local) {
  if (!local.isFinite()) {
    WarnOnce(kBadCenter, "Rigidbody on '" + gameObject().name +
                             "': ignored a centre of mass that is not a finite number");
    return;
  }
  centerOfMass_ = local;
  customCenterOfMass_ = true;
  if (record_) record_->shapeDirty = true;
}

// Only drops the custom flag. The old value stays in the field until the record is rebuilt, which
// is why the getter asks for that first.
void Rigidbody::ResetCenterOfMass() {
  customCenterOfMass_ = false;
  if (record_) record_->shapeDirty = true;
}

// The local centre is turned and moved but not scaled, so it counts in world units along the
// body's axes.
Vector3 Rigidbody::worldCenterOfMass() const {
  return transform().position() + transform().rotation() * centerOfMass();
}

Vector3 Rigidbody::inertiaTensor() const {
  if (record_)
    if (PhysicsWorld* w = WorldIfAny()) w->EnsureBuilt(*record_);
  return inertiaTensor_;
}

void Rigidbody::SetInertiaTensor(Vector3 t) {
  // Each component is a divisor in AddTorque, so a zero or negative one is refused along with NaN
  // and infinity.
  if (!t.isFinite() || t.x <= 0 || t.y <= 0 || t.z <= 0) {
    WarnOnce(kBadInertia, "Rigidbody on '" + gameObject().name + "': inertia tensor (" +
                              Number(t.x) + ", " + Number(t.y) + ", " + Number(t.z) +
                              ") is not positive; keeping the current one");
    return;
  }
  inertiaTensor_ = t;
  customInertia_ = true;
  if (record_) record_->shapeDirty = true;
}

void Rigidbody::ResetInertiaTensor() {
  customInertia_ = false;
  if (record_) record_->shapeDirty = true;
}

// Calls add up in two sums: one of accelerations, one of immediate velocity changes. Mass is
// divided out at the call, so a later SetMass does not rescale what is queued. A Force of 10 on
// mass 2 adds an acceleration of 5; an Impulse of 4 adds a velocity change of 2.
void Rigidbody::AddForce(Vector3 f, ForceMode mode) {
  if (!f.isFinite()) {
    WarnOnce(kBadForce, "Rigidbody on '" + gameObject().name +
                            "': ignored a force that is not a finite number");
    return;
  }
  switch (mode) {
    case ForceMode::Force:
      linearAcceleration_ += f / mass_;
      break;
    case ForceMode::Acceleration:
      linearAcceleration_ += f;
      break;
    case ForceMode::Impulse:
      deltaV_ += f / mass_;
      break;
    case ForceMode::VelocityChange:
      deltaV_ += f;
      break;
  }
}

void Rigidbody::AddRelativeForce(Vector3 f, ForceMode mode) {
  AddForce(transform().rotation() * f, mode);
}

void Rigidbody::AddTorque(Vector3 t, ForceMode mode) {
  if (!t.isFinite()) {
    WarnOnce(kBadForce, "Rigidbody on '" + gameObject().name +
                            "': ignored a force that is not a finite number");
    return;
  }
  // Torques in the force and impulse modes turn through the inverse inertia, in world axes.
  auto throughInertia = [this](Vector3 torque) {
    // The tensor is held along the body's own axes, so the torque is turned into them, divided per
    // axis, and turned back. With no rotation, a torque of 10 about y and an inertia of 5 there
    // give 2.
    Quaternion r = transform().rotation();
    Vector3 local = Quaternion::Inverse(r) * torque;
    Vector3 i = inertiaTensor();
    return r * Vector3{local.x / i.x, local.y / i.y, local.z / i.z};
  };
  switch (mode) {
    case ForceMode::Force:
      angularAcceleration_ += throughInertia(t);
      break;
    case ForceMode::Acceleration:
      angularAcceleration_ += t;
      break;
    case ForceMode::Impulse:
      deltaW_ += throughInertia(t);
      break;
    case ForceMode::VelocityChange:
      deltaW_ += t;
      break;
  }
}

void Rigidbody::AddRelativeTorque(Vector3 t, ForceMode mode) {
  AddTorque(transform().rotation() * t, mode);
}

void Rigidbody::AddForceAtPosition(Vector3 f, Vector3 worldPoint, ForceMode mode) {
  // Both inputs are checked before anything is queued; otherwise a bad point would let the push
  // through without its turn.
  if (!f.isFinite() || !worldPoint.isFinite()) {
    WarnOnce(kBadForce, "Rigidbody on '" + gameObject().name +
                            "': ignored a force that is not a finite number");
    return;
  }
  // The force moves the centre of mass, and turns the body by its lever arm (torque in the same
  // mode).
  AddForce(f, mode);
  // A force of 10 along z, applied 2 along x from the centre of mass, gives a torque of -20 about
  // y.
  AddTorque(Vector3::Cross(worldPoint - worldCenterOfMass(), f), mode);
}

// Adds the spin's share at that point to the linear velocity. A spin of 2 about y, seen 3 along x
// from the centre of mass, adds -6 along z.
Vector3 Rigidbody::GetPointVelocity(Vector3 worldPoint) const {
  return velocity_ + Vector3::Cross(angularVelocity_, worldPoint - worldCenterOfMass());
}

Vector3 Rigidbody::position() const {
  return transform().position();
}
Quaternion Rigidbody::rotation() const {
  return transform().rotation();
}

// Stores a target and a flag without touching the transform, so position() still gives the old
// place. A second call replaces the first.
void Rigidbody::MovePosition(Vector3 p) {
  if (!p.isFinite()) {
    WarnOnce(kBadForce, "Rigidbody on '" + gameObject().name +
                            "': ignored a position that is not a finite number");
    return;
  }
  movePosition_ = p;
  hasMovePosition_ = true;
}

void Rigidbody::MoveRotation(Quaternion q) {
  if (!std::isfinite(q.x) || !std::isfinite(q.y) || !std::isfinite(q.z) || !std::isfinite(q.w)) {
    WarnOnce(kBadForce, "Rigidbody on '" + gameObject().name +
                            "': ignored a rotation that is not a finite number");
    return;
  }
  // Rotation matrices built from a quaternion, as in Obb::Make, are right only for unit length.
  moveRotation_ = q.normalized();
  hasMoveRotation_ = true;
}

}  // namespace engine
