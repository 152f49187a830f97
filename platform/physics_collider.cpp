// Colliders: joining the world, their world box and casts against one collider.
#include "platform/physics.h"
#include "platform/physics_geometry.h"
#include "platform/physics_records.h"
#include "platform/physics_world.h"

namespace engine {

using namespace physics_detail;

void Collider::OnEnable() {
  Engine::Current().GetService<PhysicsWorld>().Register(*this);
}

void Collider::OnDisable() {
  // A collider can be disabled after the engine has gone, and then there is no world to leave.
  if (!Engine::HasCurrent()) return;
  if (PhysicsWorld* w = Engine::Current().FindService<PhysicsWorld>()) w->Unregister(*this);
}

// Uses the world's own answer while the record is current. Otherwise it climbs from this object
// through its parents and takes the nearest active, enabled body, or null if there is none.
Rigidbody* Collider::attachedRigidbody() const {
  if (record_ && record_->body && !record_->needsResolve) return record_->body->rb;
  // Static as the world last saw it, and nothing has moved or joined since.
  if (record_ && !record_->needsResolve && record_->world && record_->world->upToDate())
    return nullptr;
  for (const Transform* t = &transform(); t; t = t->parent())
    if (Rigidbody* rb = t->gameObject().GetComponent<Rigidbody>(); rb && rb->isActiveAndEnabled())
      return rb;
  return nullptr;
}

// Worked out from the transform as it stands now, not from the box cached in the record.
Bounds Collider::bounds() const {
  return WorldBox(transform(), shapeCenter(), shapeSize()).aabb();
}

bool Collider::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance) const {
  Vector3 dir = ray.direction.normalized();
  // The negated test also turns away a NaN distance, which a plain "less than zero" would let
  // through.
  if (!ray.origin.isFinite() || dir == Vector3::zero() || !(maxDistance >= 0)) return false;
  Obb box = WorldBox(transform(), shapeCenter(), shapeSize());
  float distance = 0;
  Vector3 normal;
  // Nothing in hit has been written yet, so a miss leaves the caller's struct as it was.
  if (!RayObb(box, ray.origin, dir, maxDistance, distance, normal)) return false;
  hit.point = ray.origin + dir * distance;
  hit.normal = normal;
  hit.distance = distance;
  hit.collider = const_cast<Collider*>(this);
  hit.rigidbody = attachedRigidbody();
  // A collider on a child object reports its body's transform, not its own.
  hit.transform = hit.rigidbody ? &hit.rigidbody->transform() : &transform();
  return true;
}

// A point inside the box comes back as itself, up to rounding.
Vector3 Collider::ClosestPoint(Vector3 worldPoint) const {
  return WorldBox(transform(), shapeCenter(), shapeSize()).ClosestPoint(worldPoint);
}

}  // namespace engine
