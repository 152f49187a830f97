// The kept lane heading must be exactly the rotation it stands for, as the step asks again.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>

#include "endless/lane_heading.h"

using engine::Quaternion;
using engine::Vector3;

namespace {

TEST(LaneHeading, EveryAnswerIsTheLookRotationBitForBit) {
  const float denormal = std::numeric_limits<float>::denorm_min();
  // In the order a car would ask: settled, leaning, settling, the sign of zero flipping.
  const struct {
    float x, z;
  } asked[] = {{0.0f, 1},    {0.0f, 1},  {0.004f, 1}, {0.004f, 1}, {0.0027f, 1},
               {-0.004f, 1}, {-0.0f, 1}, {-0.0f, 1},  {0.0f, 1},   {denormal, 1},
               {0.0f, -1},   {0.3f, 1},  {0.0f, 0},   {0.3f, 1}};
  LaneHeading heading;
  for (const auto& a : asked) {
    SCOPED_TRACE(testing::Message()
                 << "x " << a.x << " (sign " << std::signbit(a.x) << ") z " << a.z);
    Quaternion want = Quaternion::LookRotation(Vector3(a.x, 0, a.z));
    Quaternion got = heading.Toward(a.x, a.z);
    EXPECT_EQ(std::bit_cast<uint32_t>(got.x), std::bit_cast<uint32_t>(want.x));
    EXPECT_EQ(std::bit_cast<uint32_t>(got.y), std::bit_cast<uint32_t>(want.y));
    EXPECT_EQ(std::bit_cast<uint32_t>(got.z), std::bit_cast<uint32_t>(want.z));
    EXPECT_EQ(std::bit_cast<uint32_t>(got.w), std::bit_cast<uint32_t>(want.w));
  }
}

}  // namespace
