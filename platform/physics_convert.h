// Conversions between the engine's math types and Bullet's (physics sources only).
#pragma once

#include <LinearMath/btQuaternion.h>
#include <LinearMath/btVector3.h>

#include "platform/math.h"

namespace engine::physics_detail {

inline btVector3 Bt(Vector3 v) {
  return {v.x, v.y, v.z};
}
inline btQuaternion Bt(Quaternion q) {
  return {q.x, q.y, q.z, q.w};
}
inline Vector3 Vec(const btVector3& v) {
  return {v.x(), v.y(), v.z()};
}
inline Quaternion Quat(const btQuaternion& q) {
  return {q.x(), q.y(), q.z(), q.w()};
}

}  // namespace engine::physics_detail
