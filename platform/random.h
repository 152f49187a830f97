// Seeded random draws. Integer ranges exclude the maximum, float ranges include it.
#pragma once

#include <cstdint>

#include "platform/math.h"

namespace engine {

class Random {
 public:
  static void InitState(uint64_t seed);
  // min <= result < max; min when max <= min.
  static int Range(int min, int max);
  // min <= result <= max.
  static float Range(float min, float max);
  // 0..1 inclusive.
  static float value();
  static Vector2 insideUnitCircle();
  static Vector3 insideUnitSphere();
  static Vector3 onUnitSphere();
};

}  // namespace engine
