// Constants and classifications shared by the framework's geometry.
#pragma once

namespace Orn::Math {

struct OrnMath {
  static constexpr float Epsilon = 1e-5f;
  static constexpr float Pi = 3.14159265358979f;
  static constexpr float Deg2Rad = Pi / 180.0f;
  static constexpr float Rad2Deg = 180.0f / Pi;

  // A query box against another box.
  enum class ClipStatus { Inside = 0, Overlapping = 1, Outside = 2 };
};

}  // namespace Orn::Math
