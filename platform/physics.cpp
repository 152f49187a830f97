// Placeholder bodies until the Bullet world lands; the API is final.
#include "platform/physics.h"

namespace engine {

void Rigidbody::SetMass(float m) { mass_ = m; }
Vector3 Rigidbody::velocity() const { return velocity_; }
void Rigidbody::SetVelocity(Vector3 v) { velocity_ = v; }
Vector3 Rigidbody::angularVelocity() const { return angularVelocity_; }
void Rigidbody::SetAngularVelocity(Vector3 w) { angularVelocity_ = w; }
Vector3 Rigidbody::centerOfMass() const { return centerOfMass_; }
void Rigidbody::SetCenterOfMass(Vector3 c) { centerOfMass_ = c; }
void Rigidbody::ResetCenterOfMass() {}
// The stored centre is local to the body's object, so it is converted on each call and follows the
// transform as it moves.
Vector3 Rigidbody::worldCenterOfMass() const { return transform().TransformPoint(centerOfMass_); }
Vector3 Rigidbody::inertiaTensor() const { return inertiaTensor_; }
void Rigidbody::SetInertiaTensor(Vector3 t) { inertiaTensor_ = t; }
void Rigidbody::ResetInertiaTensor() {}
void Rigidbody::AddForce(Vector3, ForceMode) {}
void Rigidbody::AddRelativeForce(Vector3, ForceMode) {}
void Rigidbody::AddForceAtPosition(Vector3, Vector3, ForceMode) {}
void Rigidbody::AddTorque(Vector3, ForceMode) {}
void Rigidbody::AddRelativeTorque(Vector3, ForceMode) {}
Vector3 Rigidbody::GetPointVelocity(Vector3) const { return velocity_; }
// The pose is read from the transform; the body holds no second copy that could drift from it.
Vector3 Rigidbody::position() const { return transform().position(); }
Quaternion Rigidbody::rotation() const { return transform().rotation(); }
// Writes the transform directly, so position() returns the new place straight away, and velocity_
// stays as it was.
void Rigidbody::MovePosition(Vector3 p) { transform().SetPosition(p); }
void Rigidbody::MoveRotation(Quaternion q) { transform().SetRotation(q); }
void Rigidbody::OnEnable() {}
void Rigidbody::OnDisable() {}
bool Rigidbody::WarnOnce(unsigned, const std::string&) { return false; }

// Searched for on each call instead of cached, so a change of parent shows in the next result.
Rigidbody* Collider::attachedRigidbody() const { return GetComponentInParent<Rigidbody>(); }
Bounds Collider::bounds() const { return Bounds(transform().TransformPoint(shapeCenter()), shapeSize()); }
bool Collider::Raycast(const Ray&, RaycastHit&, float) const { return false; }
// Measured against the world-aligned box from bounds(), so the answer is a point of that box.
Vector3 Collider::ClosestPoint(Vector3 p) const { return bounds().ClosestPoint(p); }
void Collider::OnEnable() {}
void Collider::OnDisable() {}

namespace Physics {
Vector3 gravity() { return {0, -9.81f, 0}; }
void SetGravity(Vector3) {}
bool queriesHitTriggers() { return true; }
void SetQueriesHitTriggers(bool) {}
// The hit is left untouched when the result is false, so callers must test the result before
// reading it.
bool Raycast(Vector3, Vector3, RaycastHit&, float, int, QueryTriggerInteraction) { return false; }
bool Raycast(Vector3, Vector3, float, int, QueryTriggerInteraction) { return false; }
bool Raycast(const Ray&, RaycastHit&, float, int, QueryTriggerInteraction) { return false; }
// No hits is an empty list, so a caller may loop over it without a check.
std::vector<RaycastHit> RaycastAll(Vector3, Vector3, float, int, QueryTriggerInteraction) { return {}; }
std::vector<Collider*> OverlapBox(Vector3, Vector3, Quaternion, int, QueryTriggerInteraction) { return {}; }
void IgnoreLayerCollision(int, int, bool) {}
bool GetIgnoreLayerCollision(int, int) { return false; }
void IgnoreCollision(Collider&, Collider&, bool) {}
}  // namespace Physics

namespace LayerMask {
// -1 stands for an unknown name. Test for it before building a mask, because shifting by a
// negative count is undefined in C++.
int NameToLayer(const std::string&) { return -1; }
std::string LayerToName(int) { return ""; }
// 0 has no layer bit set and so selects nothing, unlike -1, which has them all set.
int GetMask(std::initializer_list<std::string>) { return 0; }
void SetLayerName(int, const std::string&) {}
}  // namespace LayerMask

}  // namespace engine
