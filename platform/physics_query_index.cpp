// Which colliders a world query has to test: Bullet's broadphase holds every static solid
// box, so a ray or a box only meets the few whose bounds it crosses. The rest (triggers,
// which Bullet never sees, and the parts of bodies, whose broadphase boxes lag a step behind
// game moves) are kept on a short list and tested where they stand.
#include <algorithm>
#include <cmath>

#include "platform/physics_convert.h"
#include "platform/physics_records.h"
#include "platform/physics_world.h"

namespace engine {

using namespace physics_detail;

namespace {

// Rays that graze a box's face must not be lost to rounding between the two tests.
constexpr float kSlack = 0.01f;

// The user index must be checked before the cast, because a body object's user pointer is a
// BodyRecord. Bodies give null here; their parts come from the loose list instead.
ColliderRecord* StaticRecordOf(const btBroadphaseProxy* proxy) {
  auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
  if (!o || o->getUserIndex() != kStaticObject) return nullptr;
  return static_cast<ColliderRecord*>(o->getUserPointer());
}

// Collects each static collider whose bounds the ray meets and leaves the choice of the nearest to
// the exact tests.
struct RayCollect : btBroadphaseRayCallback {
  std::vector<ColliderRecord*>* out = nullptr;
  bool process(const btBroadphaseProxy* proxy) override {
    if (ColliderRecord* r = StaticRecordOf(proxy)) out->push_back(r);
    return true;
  }
};

struct BoxCollect : btBroadphaseAabbCallback {
  std::vector<ColliderRecord*>* out = nullptr;
  bool process(const btBroadphaseProxy* proxy) override {
    if (ColliderRecord* r = StaticRecordOf(proxy)) out->push_back(r);
    return true;
  }
};

// How far a ray must run to leave the box, or 0 when it never enters it.
float ExitDistance(Vector3 origin, Vector3 dir, Vector3 lo, Vector3 hi) {
  // Narrows the stretch of the ray inside the box axis by axis. From x = -5 along +x, a box from
  // -1 to 1 gives 4 to 6, so the result is 6. Starting t0 at 0 makes a box behind the origin count
  // as missed.
  float t0 = 0, t1 = Mathf::Infinity;
  for (int i = 0; i < 3; ++i) {
    // A ray parallel to these two faces stays between them or never gets there; dividing by the
    // tiny component would be useless.
    if (std::fabs(dir[i]) < 1e-12f) {
      if (origin[i] < lo[i] || origin[i] > hi[i]) return 0;
      continue;
    }
    float a = (lo[i] - origin[i]) / dir[i], b = (hi[i] - origin[i]) / dir[i];
    if (a > b) std::swap(a, b);
    t0 = std::max(t0, a);
    t1 = std::min(t1, b);
    if (t0 > t1) return 0;
  }
  return t1;
}

// dir must have unit length. The nearest point is clamped to the ray's ends, so a sphere around
// the origin still counts when its centre lies behind.
bool RayNearSphere(Vector3 origin, Vector3 dir, float maxDistance, Vector3 center, float radius) {
  Vector3 d = center - origin;
  float along = Mathf::Clamp(Vector3::Dot(d, dir), 0.0f, maxDistance);
  return (d - dir * along).sqrMagnitude() <= radius * radius;
}

// Tests the sphere's bounding cube, so a near miss at a corner may pass; that costs only an exact
// test later.
bool BoxNearSphere(const Bounds& box, Vector3 center, float radius) {
  Vector3 lo = box.min(), hi = box.max();
  for (int i = 0; i < 3; ++i)
    if (center[i] + radius < lo[i] || center[i] - radius > hi[i]) return false;
  return true;
}

}  // namespace

void PhysicsWorld::PrepareQuery() {
  if (pendingResolve_ > 0 || syncedEpoch_ != Transform::poseEpoch() ||
      settings_.filterVersion() != filterVersion_)
    Sync();
  // This comes after Sync, which can itself mark the loose list as dirty.
  if (looseDirty_) RebuildLoose();
}

// Lists the colliders that have no static Bullet object: those without a body singly, the others
// grouped by body.
void PhysicsWorld::RebuildLoose() {
  looseDirty_ = false;
  looseSingles_.clear();
  looseBodies_.clear();
  for (auto& b : bodies_) looseBodies_.push_back({b.get(), 0, {}});
  for (auto& c : colliders_) {
    if (c->object) continue;
    if (!c->body) {
      looseSingles_.push_back(c.get());
      continue;
    }
    for (LooseBody& lb : looseBodies_)
      if (lb.body == c->body) {
        lb.parts.push_back(c.get());
        // The radius reaches the far corner of each part from the body's position, however the
        // body turns, so moving the body needs no rebuild. A part at (0, 3, 4) with half extents
        // (1, 2, 2) needs 5 + 3 = 8.
        lb.radius = std::max(lb.radius, c->localPosition.magnitude() + c->half.magnitude());
        break;
      }
  }
  std::erase_if(looseBodies_, [](const LooseBody& lb) { return lb.parts.empty(); });
}

void PhysicsWorld::SortCandidates(std::vector<Collider*>& out) {
  // Serials are unique, so sorting puts duplicates side by side for unique to drop, and gives the
  // order of registration.
  std::sort(found_.begin(), found_.end(),
            [](const ColliderRecord* a, const ColliderRecord* b) { return a->serial < b->serial; });
  found_.erase(std::unique(found_.begin(), found_.end()), found_.end());
  out.clear();
  for (ColliderRecord* r : found_) out.push_back(r->collider);
  found_.clear();
}

void PhysicsWorld::RayCandidates(Vector3 origin, Vector3 dir, float maxDistance, bool withTriggers,
                                 const Rigidbody* ignoreBody, std::vector<Collider*>& out) {
  out.clear();
  // Written as a negated comparison so that a NaN distance is refused too.
  if (!origin.isFinite() || !dir.isFinite() || dir == Vector3::zero() || !(maxDistance >= 0))
    return;
  PrepareQuery();
  found_.clear();
  btVector3 lo, hi;
  broadphase_->getBroadphaseAabb(lo, hi);
  // An infinite maxDistance would give an end point that is not finite, so the ray is cut where it
  // leaves the broadphase's bounds.
  float length = std::min(maxDistance, ExitDistance(origin, dir, Vec(lo) - Vector3::one() * kSlack,
                                                    Vec(hi) + Vector3::one() * kSlack));
  if (length > 0) {
    RayCollect collect;
    collect.out = &found_;
    for (int i = 0; i < 3; ++i) {
      // Bullet takes the inverse direction; an axis the ray does not move along gets a huge value
      // in place of a division by zero.
      collect.m_rayDirectionInverse[i] = dir[i] == 0.0f ? BT_LARGE_FLOAT : 1.0f / dir[i];
      collect.m_signs[i] = collect.m_rayDirectionInverse[i] < 0.0f;
    }
    collect.m_lambda_max = length;
    btVector3 slack(kSlack, kSlack, kSlack);
    broadphase_->rayTest(Bt(origin), Bt(origin + dir * length), collect, -slack, slack);
  }
  // Loose colliders without a body get no distance test here and go straight to the exact one.
  for (ColliderRecord* r : looseSingles_)
    if (withTriggers || !r->collider->isTrigger) found_.push_back(r);
  for (const LooseBody& lb : looseBodies_) {
    if (lb.body->rb == ignoreBody) continue;
    // The position comes from the transform, so a body the game has just moved is tested at its
    // new place.
    Vector3 at = lb.body->rb->transform().position();
    if (!RayNearSphere(origin, dir, maxDistance, at, lb.radius + kSlack)) continue;
    for (ColliderRecord* r : lb.parts)
      if (withTriggers || !r->collider->isTrigger) found_.push_back(r);
  }
  SortCandidates(out);
}

void PhysicsWorld::BoxCandidates(const Bounds& box, bool withTriggers,
                                 std::vector<Collider*>& out) {
  out.clear();
  if (!box.center.isFinite() || !box.extents.isFinite()) return;
  PrepareQuery();
  found_.clear();
  BoxCollect collect;
  collect.out = &found_;
  Vector3 slack = Vector3::one() * kSlack;
  // Only this test widens the box itself; for bodies the slack goes into the radius.
  broadphase_->aabbTest(Bt(box.min() - slack), Bt(box.max() + slack), collect);
  for (ColliderRecord* r : looseSingles_)
    if (withTriggers || !r->collider->isTrigger) found_.push_back(r);
  for (const LooseBody& lb : looseBodies_) {
    if (!BoxNearSphere(box, lb.body->rb->transform().position(), lb.radius + kSlack)) continue;
    for (ColliderRecord* r : lb.parts)
      if (withTriggers || !r->collider->isTrigger) found_.push_back(r);
  }
  SortCandidates(out);
}

}  // namespace engine
