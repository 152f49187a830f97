#include "endless/lane_heading.h"

#include <bit>

using namespace engine;

Quaternion LaneHeading::Toward(float x, float z) {
  // Compared by their bits: -0 and +0 lean the axes' zeros differently.
  uint32_t xb = std::bit_cast<uint32_t>(x), zb = std::bit_cast<uint32_t>(z);
  if (!known_ || xb != x_ || zb != z_) {
    heading_ = Quaternion::LookRotation(Vector3(x, 0, z));
    x_ = xb;
    z_ = zb;
    known_ = true;
  }
  return heading_;
}
