// Which side of the player car a contact came from.
#pragma once

#include "platform/math.h"

namespace EndlessMode {

enum class CollisionDirection : int {
  NONE = 0,
  LEFT = 1,
  RIGHT = 2,
  FRONT = 3,
  BACK = 4,
  TOP = 5,
  BOTTOM = 6
};

struct Helper {
  // z decides before x, with exact comparisons: any forward component is FRONT.
  static CollisionDirection FindCollisionDirection(engine::Vector3 normal) {
    if (normal.z > 0) return CollisionDirection::FRONT;
    if (normal.z < 0) return CollisionDirection::BACK;
    if (normal.x > 0) return CollisionDirection::RIGHT;
    if (normal.x < 0) return CollisionDirection::LEFT;
    return CollisionDirection::NONE;
  }
};

}  // namespace EndlessMode
