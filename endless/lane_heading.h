// The heading a lane-keeping car turns to: it leans into a lane change and runs straight once
// settled. A settled car asks for the same heading step after step, so the last one is kept.
#pragma once

#include <cstdint>

#include "platform/math.h"

class LaneHeading {
 public:
  // Quaternion::LookRotation of (x, 0, z), bit for bit.
  engine::Quaternion Toward(float x, float z);

 private:
  uint32_t x_ = 0, z_ = 0;  // the bits of the last direction asked for
  bool known_ = false;
  engine::Quaternion heading_;
};
