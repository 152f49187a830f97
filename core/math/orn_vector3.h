// The framework's single-precision 3-component vector.
#pragma once

#include <cmath>

#include "platform/math.h"

namespace Orn::Math {

// Holds three floats and does componentwise arithmetic by value, giving the planes, boxes,
// matrices and rotations of the framework their common operand. Engine vectors convert to it
// implicitly, so they can be passed straight in, while the way back takes an explicit ToVector3
// call. Length-based operations build on SqrMagnitude, which avoids the square root.
struct OrnVector3 {
  float x = 0, y = 0, z = 0;

  constexpr OrnVector3() = default;
  constexpr OrnVector3(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}
  constexpr OrnVector3(engine::Vector3 v) : x(v.x), y(v.y), z(v.z) {}
  constexpr engine::Vector3 ToVector3() const { return {x, y, z}; }

  static constexpr OrnVector3 Zero() { return {0, 0, 0}; }
  static constexpr OrnVector3 One() { return {1, 1, 1}; }
  static constexpr OrnVector3 Right() { return {1, 0, 0}; }
  static constexpr OrnVector3 Up() { return {0, 1, 0}; }
  static constexpr OrnVector3 Forward() { return {0, 0, 1}; }

  constexpr OrnVector3 operator+(OrnVector3 o) const { return {x + o.x, y + o.y, z + o.z}; }
  constexpr OrnVector3 operator-(OrnVector3 o) const { return {x - o.x, y - o.y, z - o.z}; }
  constexpr OrnVector3 operator-() const { return {-x, -y, -z}; }
  constexpr OrnVector3 operator*(float s) const { return {x * s, y * s, z * s}; }
  constexpr OrnVector3 operator/(float s) const { return {x / s, y / s, z / s}; }
  OrnVector3& operator+=(OrnVector3 o) { return *this = *this + o; }
  OrnVector3& operator-=(OrnVector3 o) { return *this = *this - o; }
  // Exact comparison without tolerance: 0 equals -0, and a NaN component makes a vector unequal
  // even to itself.
  constexpr bool operator==(const OrnVector3&) const = default;
  // Index 0 is x and 1 is y; every other value selects z.
  float operator[](int i) const { return i == 0 ? x : (i == 1 ? y : z); }
  float& operator[](int i) { return i == 0 ? x : (i == 1 ? y : z); }

  float SqrMagnitude() const { return x * x + y * y + z * z; }
  float Magnitude() const { return std::sqrt(SqrMagnitude()); }
  OrnVector3 Normalized() const {
    float m = Magnitude();
    // A zero vector stays zero instead of dividing 0 by 0 into NaN, so callers such as AngleAxis
    // must expect a result that is not of unit length.
    return m > 0 ? *this / m : Zero();
  }

  static constexpr float Dot(OrnVector3 a, OrnVector3 b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
  }
  // The order of arguments sets the sign: Right x Up gives Forward, Up x Right gives its negative.
  static constexpr OrnVector3 Cross(OrnVector3 a, OrnVector3 b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
  }
  static OrnVector3 Min(OrnVector3 a, OrnVector3 b) {
    // fmin returns the other operand when one is NaN, so a NaN component doesn't spread into a box
    // grown point by point.
    return {std::fmin(a.x, b.x), std::fmin(a.y, b.y), std::fmin(a.z, b.z)};
  }
  static OrnVector3 Max(OrnVector3 a, OrnVector3 b) {
    return {std::fmax(a.x, b.x), std::fmax(a.y, b.y), std::fmax(a.z, b.z)};
  }
};
inline constexpr OrnVector3 operator*(float s, OrnVector3 v) {
  return v * s;
}

}  // namespace Orn::Math
