// Axis-aligned box. Containment is strict on the minimum side and inclusive on the maximum
// side, so a box sitting on a cell's minimum face belongs to the parent; touching boxes
// intersect.
#pragma once

#include "core/math/orn_math.h"
#include "core/math/orn_vector3.h"

namespace Orn::Math {

struct OrnBounds {
  OrnVector3 min;
  OrnVector3 max;

  constexpr OrnBounds() = default;
  constexpr OrnBounds(OrnVector3 min_, OrnVector3 max_) : min(min_), max(max_) {}
  static constexpr OrnBounds FromCenterSize(OrnVector3 center, OrnVector3 size) {
    return {center - size * 0.5f, center + size * 0.5f};
  }

  OrnVector3 Center() const { return (min + max) * 0.5f; }
  OrnVector3 Size() const { return max - min; }

  bool Contains(const OrnBounds& b) const {
    return min.x < b.min.x && min.y < b.min.y && min.z < b.min.z && max.x >= b.max.x &&
           max.y >= b.max.y && max.z >= b.max.z;
  }
  bool Intersects(const OrnBounds& b) const {
    return !(max.x < b.min.x || max.y < b.min.y || max.z < b.min.z || min.x > b.max.x ||
             min.y > b.max.y || min.z > b.max.z);
  }
  // This box taken as the query against b.
  OrnMath::ClipStatus Clip(const OrnBounds& b) const {
    if (Contains(b)) return OrnMath::ClipStatus::Inside;
    return Intersects(b) ? OrnMath::ClipStatus::Overlapping : OrnMath::ClipStatus::Outside;
  }
  void Encapsulate(OrnVector3 p) {
    min = OrnVector3::Min(min, p);
    max = OrnVector3::Max(max, p);
  }
};

}  // namespace Orn::Math
