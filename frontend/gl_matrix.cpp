/*
 * Builds and combines the transforms that take a point from object space to world, eye and clip
 * space. Element (row, column) sits at index column * 4 + row, so translation occupies 12 to 14.
 */
#include "frontend/gl_matrix.h"

#include <cmath>

namespace frontend {

using engine::Quaternion;
using engine::Vector3;

Matrix4 Identity() {
  return {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
}

// The product applies b first, then a, so a projection goes on the left of a view.
Matrix4 Multiply(const Matrix4& a, const Matrix4& b) {
  Matrix4 r{};
  for (int c = 0; c < 4; ++c)
    for (int row = 0; row < 4; ++row) {
      float s = 0;
      for (int k = 0; k < 4; ++k) s += a[k * 4 + row] * b[c * 4 + k];
      r[c * 4 + row] = s;
    }
  return r;
}

namespace {
// Each column is where the rotation sends one unit axis.
Matrix4 Rotation(Quaternion q) {
  Vector3 x = q * Vector3::right(), y = q * Vector3::up(), z = q * Vector3::forward();
  return {x.x, x.y, x.z, 0, y.x, y.y, y.z, 0, z.x, z.y, z.z, 0, 0, 0, 0, 1};
}
}  // namespace

Matrix4 TRS(Vector3 p, Quaternion q, Vector3 s) {
  Matrix4 m = Rotation(q);
  for (int i = 0; i < 3; ++i) {
    m[0 + i] *= s.x;
    m[4 + i] *= s.y;
    m[8 + i] *= s.z;
  }
  m[12] = p.x;
  m[13] = p.y;
  m[14] = p.z;
  return m;
}

// For a camera at z = -10 facing forward, m[14] is -10, so the world origin lands at eye z -10, in
// front of the eye.
Matrix4 ViewMatrix(Vector3 p, Quaternion q) {
  Vector3 x = q * Vector3::right(), y = q * Vector3::up(), z = q * Vector3::forward();
  // Rows are the camera axes (the inverse rotation), the z row negated for the mirror.
  Matrix4 m = {x.x, y.x, -z.x, 0, x.y, y.y, -z.y, 0, x.z, y.z, -z.z, 0, 0, 0, 0, 1};
  m[12] = -Vector3::Dot(x, p);
  m[13] = -Vector3::Dot(y, p);
  m[14] = Vector3::Dot(z, p);
  return m;
}

Matrix4 Perspective(float fovY, float aspect, float n, float f) {
  // Dividing by 360 halves the angle while converting to radians: 90 degrees gives t = 1. The near
  // and far planes must differ.
  float t = 1.0f / std::tan(fovY * float(M_PI) / 360.0f);
  Matrix4 m{};
  m[0] = t / aspect;
  m[5] = t;
  m[10] = (f + n) / (n - f);
  m[11] = -1;
  m[14] = 2 * f * n / (n - f);
  return m;
}

// Does not divide by w; a caller projecting to the screen must do so, after checking its sign.
Vector3 TransformPoint(const Matrix4& m, Vector3 p, float* w) {
  Vector3 r{m[0] * p.x + m[4] * p.y + m[8] * p.z + m[12],
            m[1] * p.x + m[5] * p.y + m[9] * p.z + m[13],
            m[2] * p.x + m[6] * p.y + m[10] * p.z + m[14]};
  if (w) *w = m[3] * p.x + m[7] * p.y + m[11] * p.z + m[15];
  return r;
}

}  // namespace frontend
