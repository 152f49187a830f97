// Oriented boxes in world space and the exact tests the queries and triggers use.
#pragma once

#include "platform/bounds.h"
#include "platform/math.h"

namespace engine {

class Collider;
class Transform;

namespace physics_detail {

// Smallest box edge the world accepts; thinner boxes are widened to it.
inline constexpr float kMinBoxSize = 1e-3f;

// A box size as the world uses it: edges made positive and at least kMinBoxSize.
Vector3 UsableSize(Vector3 size);
bool IsUsableSize(Vector3 size);

struct Obb {
  Vector3 center;
  Vector3 axis[3];  // unit axes (the box's rotated x, y, z)
  Vector3 half;     // half extents along the axes

  static Obb Make(Vector3 center, Quaternion rotation, Vector3 half);
  Bounds aabb() const;
  Vector3 ClosestPoint(Vector3 p) const;
};

// The world box of a box collider: its centre and size through its transform's scale.
Obb WorldBox(const Transform& t, Vector3 center, Vector3 size);

// Entry distance of a ray into the box and the face normal there. A ray that starts inside
// the box does not hit it (as one-collider casts treat starting points inside).
bool RayObb(const Obb& box, Vector3 origin, Vector3 unitDirection, float maxDistance,
            float& distance, Vector3& normal);

// Separating-axis test of two boxes (touching counts as overlapping).
bool ObbOverlap(const Obb& a, const Obb& b);
// How far apart two boxes are along the separating axis that parts them most (metres): 0 or
// less when they touch or overlap. Never more than the true distance between them. The
// axis, when asked for, is that separating axis pointing from a towards b.
float ObbGap(const Obb& a, const Obb& b, Vector3* axisFromA = nullptr);

}  // namespace physics_detail
}  // namespace engine
