// The framework's rotation: unit quaternion, angles in degrees. A positive angle about up
// turns forward (+z) towards right (+x), as the engine's frame does.
#pragma once

#include <cmath>

#include "core/math/orn_math.h"
#include "core/math/orn_vector3.h"
#include "platform/math.h"

namespace Orn::Math {

struct OrnQuaternion {
  float x = 0, y = 0, z = 0, w = 1;

  constexpr OrnQuaternion() = default;
  constexpr OrnQuaternion(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}
  constexpr OrnQuaternion(engine::Quaternion q) : x(q.x), y(q.y), z(q.z), w(q.w) {}

  static constexpr OrnQuaternion Identity() { return {0, 0, 0, 1}; }
  static OrnQuaternion AngleAxis(float degrees, OrnVector3 axis) {
    OrnVector3 n = axis.Normalized();
    float half = degrees * OrnMath::Deg2Rad * 0.5f;
    float s = std::sin(half);
    return {n.x * s, n.y * s, n.z * s, std::cos(half)};
  }

  OrnQuaternion operator*(OrnQuaternion o) const {
    return {w * o.x + x * o.w + y * o.z - z * o.y, w * o.y + y * o.w + z * o.x - x * o.z,
            w * o.z + z * o.w + x * o.y - y * o.x, w * o.w - x * o.x - y * o.y - z * o.z};
  }
  OrnVector3 operator*(OrnVector3 v) const {
    OrnVector3 u{x, y, z};
    OrnVector3 t = OrnVector3::Cross(u, v) * 2.0f;
    return v + t * w + OrnVector3::Cross(u, t);
  }
};

}  // namespace Orn::Math
