// The classification of contact normals.
#include <gtest/gtest.h>

#include "endless/collision_direction.h"

using EndlessMode::CollisionDirection;
using EndlessMode::Helper;
using engine::Vector3;

// Z is compared with exact zero, without a tolerance, so a normal of {-5, 0, 1e-30f} is FRONT
// although its x is far larger. X counts only when z is 0, and y alone never gives a direction:
// {0, 1, 0} is NONE.
TEST(CollisionDirection, ZDecidesBeforeXWithExactZeroes) {
  struct Case {
    Vector3 normal;
    CollisionDirection expected;
  } cases[] = {
      {{0, 0, 1}, CollisionDirection::FRONT},       {{5, 0, 0.0001f}, CollisionDirection::FRONT},
      {{-5, 0, 1e-30f}, CollisionDirection::FRONT}, {{1, 0, -0.2f}, CollisionDirection::BACK},
      {{0, 0, -1}, CollisionDirection::BACK},       {{1, 0, 0}, CollisionDirection::RIGHT},
      {{0.01f, 1, 0}, CollisionDirection::RIGHT},   {{-1, 0, 0}, CollisionDirection::LEFT},
      {{0, 1, 0}, CollisionDirection::NONE},        {{0, 0, 0}, CollisionDirection::NONE},
  };
  for (const Case& c : cases)
    EXPECT_EQ(Helper::FindCollisionDirection(c.normal), c.expected)
        << c.normal.x << "," << c.normal.y << "," << c.normal.z;
}
