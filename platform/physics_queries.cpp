// World queries (ray casts, box overlaps), the layer matrix and layer names.
#include <algorithm>
#include <cmath>

#include "platform/physics.h"
#include "platform/physics_geometry.h"
#include "platform/physics_records.h"
#include "platform/physics_world.h"

namespace engine {

using namespace physics_detail;

namespace {

PhysicsSettings& Settings() {
  return Engine::Current().GetService<PhysicsSettings>();
}

// A mask of -1 is the default query: every layer but "Ignore Raycast".
int QueryMask(int layerMask) {
  // The single-hit Raycast and RaycastAll map their mask here; OverlapBox does not.
  return layerMask == -1 ? Physics::DefaultRaycastLayers : layerMask;
}

// A layer outside 0 to 31 has no bit in the mask and does not pass; the range test also keeps the
// shift valid. With mask 5 (bits 0 and 2), layer 2 gives 5 >> 2 = 1 and passes, layer 1 gives 2,
// whose low bit is 0, and fails.
bool Allowed(const Collider& c, int mask, bool triggers) {
  int layer = c.gameObject().layer;
  if (layer < 0 || layer > 31 || !((mask >> layer) & 1)) return false;
  return triggers || !c.isTrigger;
}

// The colliders a ray may hit, in the order they joined, as the exact tests below expect.
template <class F>
void ForEachAlongRay(Vector3 origin, Vector3 direction, float maxDistance, int mask,
                     QueryTriggerInteraction q, const Rigidbody* ignoreBody, F&& fn) {
  PhysicsWorld* w = Engine::Current().FindService<PhysicsWorld>();
  if (!w) return;
  bool triggers = q == QueryTriggerInteraction::UseGlobal ? w->settings().queriesHitTriggers
                                                          : q == QueryTriggerInteraction::Collide;
  // The list is lent by the world and refilled by the next query, so fn must not start one while
  // this loop walks it.
  std::vector<Collider*>& candidates = w->queryScratch();
  // RayCandidates measures along the ray with dot products, so it needs a unit direction.
  w->RayCandidates(origin, direction.normalized(), maxDistance, triggers, ignoreBody, candidates);
  for (Collider* c : candidates)
    if (Allowed(*c, mask, triggers)) fn(*c);
}

// Candidates only have bounds near the box, so fn must still make its own exact test.
template <class F>
void ForEachInBox(const Bounds& box, int mask, QueryTriggerInteraction q, F&& fn) {
  PhysicsWorld* w = Engine::Current().FindService<PhysicsWorld>();
  if (!w) return;
  bool triggers = q == QueryTriggerInteraction::UseGlobal ? w->settings().queriesHitTriggers
                                                          : q == QueryTriggerInteraction::Collide;
  std::vector<Collider*>& candidates = w->queryScratch();
  w->BoxCandidates(box, triggers, candidates);
  for (Collider* c : candidates)
    if (Allowed(*c, mask, triggers)) fn(*c);
}

}  // namespace

namespace Physics {

Vector3 gravity() {
  return Settings().gravity;
}
void SetGravity(Vector3 g) {
  // A vector that is not finite is dropped and the old gravity kept, because each step adds
  // gravity to the velocities.
  if (g.isFinite()) Settings().gravity = g;
}
bool queriesHitTriggers() {
  return Settings().queriesHitTriggers;
}
void SetQueriesHitTriggers(bool hit) {
  Settings().queriesHitTriggers = hit;
}

std::vector<RaycastHit> RaycastAll(Vector3 origin, Vector3 direction, float maxDistance,
                                   int layerMask, QueryTriggerInteraction q) {
  std::vector<RaycastHit> hits;
  Ray ray{origin, direction};
  ForEachAlongRay(origin, direction, maxDistance, QueryMask(layerMask), q, nullptr,
                  [&](Collider& c) {
                    RaycastHit h;
                    if (c.Raycast(ray, h, maxDistance)) hits.push_back(h);
                  });
  // The sort is stable, so hits at equal distance keep the registration order of the candidates.
  std::stable_sort(hits.begin(), hits.end(), [](const RaycastHit& a, const RaycastHit& b) {
    return a.distance < b.distance;
  });
  return hits;
}

// Finds the nearest hit in one pass without sorting. When nothing is hit, the caller's hit is left
// untouched.
bool Raycast(Vector3 origin, Vector3 direction, RaycastHit& hit, float maxDistance, int layerMask,
             QueryTriggerInteraction q, const Rigidbody* ignoreBody) {
  bool found = false;
  Ray ray{origin, direction};
  ForEachAlongRay(
      origin, direction, maxDistance, QueryMask(layerMask), q, ignoreBody, [&](Collider& c) {
        RaycastHit h;
        // Once something is hit, later colliders are only asked up to that distance. The strict
        // comparison keeps the earlier one on a tie: with distances 5, 3, 3 the second collider
        // wins.
        if (c.Raycast(ray, h, found ? std::min(maxDistance, hit.distance) : maxDistance) &&
            (!found || h.distance < hit.distance)) {
          hit = h;
          found = true;
        }
      });
  return found;
}

bool Raycast(Vector3 origin, Vector3 direction, float maxDistance, int layerMask,
             QueryTriggerInteraction q) {
  RaycastHit hit;
  return Raycast(origin, direction, hit, maxDistance, layerMask, q);
}

bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance, int layerMask,
             QueryTriggerInteraction q) {
  return Raycast(ray.origin, ray.direction, hit, maxDistance, layerMask, q);
}

std::vector<Collider*> OverlapBox(Vector3 center, Vector3 halfExtents, Quaternion orientation,
                                  int layerMask, QueryTriggerInteraction q) {
  std::vector<Collider*> out;
  // A box that is not finite overlaps nothing.
  if (!center.isFinite() || !halfExtents.isFinite()) return out;
  // Negative half extents count as their positive size.
  Obb query =
      Obb::Make(center, orientation.normalized(),
                {std::fabs(halfExtents.x), std::fabs(halfExtents.y), std::fabs(halfExtents.z)});
  Bounds qb = query.aabb();
  // The mask is passed on as given, so -1 here means all 32 layers, Ignore Raycast included.
  ForEachInBox(qb, layerMask, q, [&](Collider& c) {
    Obb box = WorldBox(c.transform(), c.shapeCenter(), c.shapeSize());
    // The cheap test of the upright bounds spares most distant boxes the separating-axis test.
    if (qb.Intersects(box.aabb()) && ObbOverlap(query, box)) out.push_back(&c);
  });
  return out;
}

void IgnoreLayerCollision(int layer1, int layer2, bool ignore) {
  // A real change raises the filter version, and the world's next Sync then makes Bullet filter
  // its pairs again.
  Settings().SetLayersCollide(layer1, layer2, !ignore);
}
bool GetIgnoreLayerCollision(int layer1, int layer2) {
  return !Settings().LayersCollide(layer1, layer2);
}

void IgnoreCollision(Collider& a, Collider& b, bool ignore) {
  // The pair is stored by instance id, and the order of a and b does not matter.
  Settings().SetPairIgnored(a.instanceId(), b.instanceId(), ignore);
}

}  // namespace Physics

namespace LayerMask {

int NameToLayer(const std::string& name) {
  // Unnamed layers hold empty strings, so an empty name would otherwise match the first of them.
  if (name.empty()) return -1;
  auto& names = Settings().layerNames;
  for (int i = 0; i < 32; ++i)
    if (names[i] == name) return i;
  return -1;
}

std::string LayerToName(int layer) {
  return layer >= 0 && layer < 32 ? Settings().layerNames[layer] : "";
}

int GetMask(std::initializer_list<std::string> names) {
  int mask = 0;
  // Unknown names add nothing. With the default names, "Water" (4) and "UI" (5) give 16 | 32 = 48.
  for (auto& n : names)
    if (int layer = NameToLayer(n); layer >= 0) mask |= 1 << layer;
  return mask;
}

void SetLayerName(int layer, const std::string& name) {
  // Names need not be unique: NameToLayer returns the lowest layer that matches.
  if (layer >= 0 && layer < 32) Settings().layerNames[layer] = name;
}

}  // namespace LayerMask

}  // namespace engine
