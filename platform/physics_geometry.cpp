/*
 * Turns a transform with a local centre and size into an oriented box, and answers ray,
 * nearest-point, overlap and distance questions about such boxes. Sizes are first made finite and
 * positive, then scaled and halved by WorldBox, and Obb::Make adds the three world axes. The
 * queries project onto those axes, so they rely on unit, mutually perpendicular axes and on half
 * sizes that are not negative. Nothing is kept between calls.
 */
#include "platform/physics_geometry.h"

#include <cmath>

#include "platform/scene.h"

namespace engine::physics_detail {

namespace {
// NaN and infinity become 1, a negative edge loses its sign, and a tiny one is raised to the
// minimum.
float UsableEdge(float e) {
  if (!std::isfinite(e)) return 1.0f;
  return std::max(std::fabs(e), kMinBoxSize);
}
}  // namespace

Vector3 UsableSize(Vector3 s) {
  return {UsableEdge(s.x), UsableEdge(s.y), UsableEdge(s.z)};
}

// Stricter than UsableSize: a negative edge fails here, though UsableSize would flip and accept
// it.
bool IsUsableSize(Vector3 s) {
  return s.isFinite() && s.x >= kMinBoxSize && s.y >= kMinBoxSize && s.z >= kMinBoxSize;
}

// The rotation must be of unit length, or the axes come out stretched or skewed. A quarter turn
// about y sends the first axis to (0, 0, -1).
Obb Obb::Make(Vector3 center, Quaternion rotation, Vector3 half) {
  Obb b;
  b.center = center;
  // The columns of the rotation matrix.
  float x = rotation.x, y = rotation.y, z = rotation.z, w = rotation.w;
  b.axis[0] = {1 - 2 * (y * y + z * z), 2 * (x * y + w * z), 2 * (x * z - w * y)};
  b.axis[1] = {2 * (x * y - w * z), 1 - 2 * (x * x + z * z), 2 * (y * z + w * x)};
  b.axis[2] = {2 * (x * z + w * y), 2 * (y * z - w * x), 1 - 2 * (x * x + y * y)};
  b.half = half;
  return b;
}

Bounds Obb::aabb() const {
  Vector3 e;
  // Each box axis adds its reach along the world axis. Half sizes of 1 turned 45 degrees about y
  // reach 0.707 + 0.707 = 1.414 along x.
  for (int i = 0; i < 3; ++i)
    e[i] = std::fabs(axis[0][i]) * half.x + std::fabs(axis[1][i]) * half.y +
           std::fabs(axis[2][i]) * half.z;
  Bounds b;
  b.center = center;
  b.extents = e;
  return b;
}

Vector3 Obb::ClosestPoint(Vector3 p) const {
  Vector3 d = p - center;
  Vector3 out = center;
  for (int i = 0; i < 3; ++i) {
    // With a half size of 1, a point 3 out along this axis is pulled back to 1, while one at 0.4
    // keeps its place.
    float t = Mathf::Clamp(Vector3::Dot(d, axis[i]), -half[i], half[i]);
    out += axis[i] * t;
  }
  return out;
}

Obb WorldBox(const Transform& t, Vector3 center, Vector3 size) {
  Vector3 s = t.lossyScale();
  // A mirroring scale must not make the half sizes negative, as that would reverse the clamp and
  // the ray's face order. Size 2 at scale -3 gives a half size of 3.
  Vector3 scaled =
      Vector3::Scale(UsableSize(size), {std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)});
  return Obb::Make(t.TransformPoint(center), t.rotation(), scaled * 0.5f);
}

// Cuts the ray against three pairs of faces and keeps the latest entry and earliest exit. For half
// sizes of 1 and an origin 5 before the centre, the ray enters at 4 and leaves at 6.
bool RayObb(const Obb& box, Vector3 origin, Vector3 dir, float maxDistance, float& distance,
            Vector3& normal) {
  Vector3 d = origin - box.center;
  float tEnter = -Mathf::Infinity, tExit = Mathf::Infinity;
  int enterAxis = -1;
  float enterSign = 1;
  for (int i = 0; i < 3; ++i) {
    float o = Vector3::Dot(d, box.axis[i]);
    float v = Vector3::Dot(dir, box.axis[i]);
    float h = box.half[i];
    // A ray parallel to these faces never crosses them, so it misses if it starts outside them and
    // is otherwise left to the other axes. This also avoids dividing by zero.
    if (std::fabs(v) < 1e-12f) {
      if (o < -h || o > h) return false;
      continue;
    }
    float t0 = (-h - o) / v, t1 = (h - o) / v;
    float sign = -1;  // entering through the face at -h
    if (t0 > t1) {
      std::swap(t0, t1);
      sign = 1;
    }
    if (t0 > tEnter) {
      tEnter = t0;
      enterAxis = i;
      enterSign = sign;
    }
    tExit = std::min(tExit, t1);
    if (tEnter > tExit) return false;
  }
  // A negative entry means the ray starts inside the box or beyond it, and both count as a miss.
  if (enterAxis < 0 || tEnter < 0 || tEnter > maxDistance) return false;
  distance = tEnter;
  normal = box.axis[enterAxis] * enterSign;
  return true;
}

// Two boxes are apart exactly when some face normal or cross product of edges separates their
// projections. Boxes that just touch count as overlapping.
bool ObbOverlap(const Obb& a, const Obb& b) {
  float r[3][3], ar[3][3];
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) {
      r[i][j] = Vector3::Dot(a.axis[i], b.axis[j]);
      // Parallel edges give a cross product near zero, where rounding alone could seem to separate
      // the boxes; the small addition prevents that.
      ar[i][j] = std::fabs(r[i][j]) + 1e-6f;
    }
  Vector3 d = b.center - a.center;
  float t[3] = {Vector3::Dot(d, a.axis[0]), Vector3::Dot(d, a.axis[1]), Vector3::Dot(d, a.axis[2])};
  for (int i = 0; i < 3; ++i) {
    float ra = a.half[i];
    float rb = b.half.x * ar[i][0] + b.half.y * ar[i][1] + b.half.z * ar[i][2];
    if (std::fabs(t[i]) > ra + rb) return false;
  }
  for (int j = 0; j < 3; ++j) {
    float ra = a.half.x * ar[0][j] + a.half.y * ar[1][j] + a.half.z * ar[2][j];
    float rb = b.half[j];
    float tj = t[0] * r[0][j] + t[1] * r[1][j] + t[2] * r[2][j];
    if (std::fabs(tj) > ra + rb) return false;
  }
  for (int i = 0; i < 3; ++i) {
    int i1 = (i + 1) % 3, i2 = (i + 2) % 3;
    for (int j = 0; j < 3; ++j) {
      int j1 = (j + 1) % 3, j2 = (j + 2) % 3;
      float ra = a.half[i1] * ar[i2][j] + a.half[i2] * ar[i1][j];
      float rb = b.half[j1] * ar[i][j2] + b.half[j2] * ar[i][j1];
      // The cross axis is not normalised, which is harmless because both sides of the comparison
      // carry its length.
      float tl = t[i2] * r[i1][j] - t[i1] * r[i2][j];
      if (std::fabs(tl) > ra + rb) return false;
    }
  }
  return true;
}

// Returns the widest separation over the candidate axes, negative when the boxes overlap. For
// boxes set corner to corner it is less than the true distance: aligned unit cubes 3 apart in x
// and 4 in y give 3, not about 3.6.
float ObbGap(const Obb& a, const Obb& b, Vector3* axisFromA) {
  Vector3 d = b.center - a.center;
  float gap = -Mathf::Infinity;
  Vector3 best = a.axis[0];
  // One candidate axis: the distance between the two boxes' extents along it.
  auto consider = [&](Vector3 axis) {
    float ra = 0, rb = 0;
    for (int i = 0; i < 3; ++i) {
      ra += a.half[i] * std::fabs(Vector3::Dot(a.axis[i], axis));
      rb += b.half[i] * std::fabs(Vector3::Dot(b.axis[i], axis));
    }
    float along = Vector3::Dot(d, axis);
    float g = std::fabs(along) - ra - rb;
    if (g > gap) {
      gap = g;
      best = along < 0 ? -axis : axis;
    }
  };
  for (int i = 0; i < 3; ++i) {
    consider(a.axis[i]);
    consider(b.axis[i]);
  }
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) {
      Vector3 axis = Vector3::Cross(a.axis[i], b.axis[j]);
      float length = axis.magnitude();
      // Near-parallel edges: the face axes already cover them.
      if (length > 1e-3f) consider(axis / length);
    }
  if (axisFromA) *axisFromA = best;
  return gap;
}

}  // namespace engine::physics_detail
