// A place and a heading in the world, as cars are put down and followed.
#pragma once

#include "platform/math.h"

namespace vehicle {

struct Pose {
  engine::Vector3 position;
  engine::Quaternion rotation;
};

// Between two poses (t 0..1), the rotation along the shorter way.
inline Pose Blend(const Pose& a, const Pose& b, float t) {
  return {engine::Vector3::LerpUnclamped(a.position, b.position, t),
          engine::Quaternion::Slerp(a.rotation, b.rotation, t)};
}

}  // namespace vehicle
