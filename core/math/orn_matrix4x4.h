// The framework's 4x4 transform matrix, column vectors: p' = M * p. m[row][column].
#pragma once

#include "core/math/orn_quaternion.h"
#include "core/math/orn_vector3.h"

namespace engine {
class Transform;
}

namespace Orn::Math {

struct OrnMatrix4x4 {
  float m[4][4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}};

  static OrnMatrix4x4 Identity() { return {}; }
  static OrnMatrix4x4 Translate(OrnVector3 t);
  static OrnMatrix4x4 Rotate(OrnQuaternion q);
  static OrnMatrix4x4 TRS(OrnVector3 t, OrnQuaternion q, OrnVector3 s);
  // The transform's local-to-world matrix (world position, rotation and lossy scale).
  static OrnMatrix4x4 LocalToWorld(const engine::Transform& transform);

  OrnMatrix4x4 operator*(const OrnMatrix4x4& o) const;
  OrnVector3 MultiplyPoint(OrnVector3 p) const;  // affine: no projective divide
  OrnVector3 MultiplyVector(OrnVector3 v) const;
  OrnVector3 GetPosition() const { return {m[0][3], m[1][3], m[2][3]}; }
  OrnVector3 GetColumn3(int c) const { return {m[0][c], m[1][c], m[2][c]}; }

  // Inverse of a rotation-and-translation matrix (transposed rotation, negated translation);
  // any scale in the matrix is not undone.
  OrnMatrix4x4 FastInverse() const;
};

}  // namespace Orn::Math
