/*
 * Builds and applies affine transforms whose bottom row stays 0, 0, 0, 1. TRS starts from Rotate,
 * scales its columns and fills in the translation; LocalToWorld feeds it a scene transform. Points
 * take the translation column, vectors skip it.
 */
#include "core/math/orn_matrix4x4.h"

#include "platform/scene.h"

namespace Orn::Math {

OrnMatrix4x4 OrnMatrix4x4::Translate(OrnVector3 t) {
  OrnMatrix4x4 r;
  r.m[0][3] = t.x;
  r.m[1][3] = t.y;
  r.m[2][3] = t.z;
  return r;
}

// Expects a unit quaternion. For 90 degrees about up, y = w = 0.7071, so m[0][2] = 1 and m[2][2] =
// 0: forward (0, 0, 1) becomes right (1, 0, 0).
OrnMatrix4x4 OrnMatrix4x4::Rotate(OrnQuaternion q) {
  OrnMatrix4x4 r;
  float xx = q.x * q.x, yy = q.y * q.y, zz = q.z * q.z;
  float xy = q.x * q.y, xz = q.x * q.z, yz = q.y * q.z;
  float wx = q.w * q.x, wy = q.w * q.y, wz = q.w * q.z;
  r.m[0][0] = 1 - 2 * (yy + zz);
  r.m[0][1] = 2 * (xy - wz);
  r.m[0][2] = 2 * (xz + wy);
  r.m[1][0] = 2 * (xy + wz);
  r.m[1][1] = 1 - 2 * (xx + zz);
  r.m[1][2] = 2 * (yz - wx);
  r.m[2][0] = 2 * (xz - wy);
  r.m[2][1] = 2 * (yz + wx);
  r.m[2][2] = 1 - 2 * (xx + yy);
  return r;
}

OrnMatrix4x4 OrnMatrix4x4::TRS(OrnVector3 t, OrnQuaternion q, OrnVector3 s) {
  OrnMatrix4x4 r = Rotate(q);
  // Scaling columns, not rows, equals Rotate(q) times a scale matrix, so a point is scaled along
  // its local axes before it is rotated.
  for (int row = 0; row < 3; ++row) {
    r.m[row][0] *= s.x;
    r.m[row][1] *= s.y;
    r.m[row][2] *= s.z;
  }
  r.m[0][3] = t.x;
  r.m[1][3] = t.y;
  r.m[2][3] = t.z;
  return r;
}

OrnMatrix4x4 OrnMatrix4x4::LocalToWorld(const engine::Transform& transform) {
  return TRS(transform.position(), transform.rotation(), transform.lossyScale());
}

// The right factor acts first: (A * B) applied to p equals A applied to B * p.
OrnMatrix4x4 OrnMatrix4x4::operator*(const OrnMatrix4x4& o) const {
  OrnMatrix4x4 r;
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j)
      r.m[i][j] =
          m[i][0] * o.m[0][j] + m[i][1] * o.m[1][j] + m[i][2] * o.m[2][j] + m[i][3] * o.m[3][j];
  return r;
}

OrnVector3 OrnMatrix4x4::MultiplyPoint(OrnVector3 p) const {
  return {m[0][0] * p.x + m[0][1] * p.y + m[0][2] * p.z + m[0][3],
          m[1][0] * p.x + m[1][1] * p.y + m[1][2] * p.z + m[1][3],
          m[2][0] * p.x + m[2][1] * p.y + m[2][2] * p.z + m[2][3]};
}

OrnVector3 OrnMatrix4x4::MultiplyVector(OrnVector3 v) const {
  return {m[0][0] * v.x + m[0][1] * v.y + m[0][2] * v.z,
          m[1][0] * v.x + m[1][1] * v.y + m[1][2] * v.z,
          m[2][0] * v.x + m[2][1] * v.y + m[2][2] * v.z};
}

OrnMatrix4x4 OrnMatrix4x4::FastInverse() const {
  OrnMatrix4x4 r;
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) r.m[i][j] = m[j][i];
  OrnVector3 t = GetPosition();
  // Uses the transposed rotation just stored in r, so it must follow the loop above. For 90
  // degrees about up and t = (5, 0, 0) the new translation is (0, 0, -5), which takes the point
  // (5, 0, 0) back to the origin.
  for (int i = 0; i < 3; ++i) r.m[i][3] = -(r.m[i][0] * t.x + r.m[i][1] * t.y + r.m[i][2] * t.z);
  return r;
}

}  // namespace Orn::Math
