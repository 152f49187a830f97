// A plane as normal and distance: signed distance = normal . x + distance, the normal not
// being normalised.
#pragma once

#include "core/math/orn_vector3.h"

namespace Orn::Math {

struct OrnPlane {
  OrnVector3 normal;
  float distance = 0;

  constexpr OrnPlane() = default;
  constexpr OrnPlane(OrnVector3 normal_, float distance_) : normal(normal_), distance(distance_) {}
  constexpr OrnPlane(OrnVector3 normal_, OrnVector3 point)
      : normal(normal_), distance(-OrnVector3::Dot(normal_, point)) {}

  constexpr float GetDistanceToPoint(OrnVector3 p) const {
    return OrnVector3::Dot(normal, p) + distance;
  }
};

}  // namespace Orn::Math
