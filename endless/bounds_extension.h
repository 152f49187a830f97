// The overlap test of traffic placement.
#pragma once

#include "platform/bounds.h"
#include "platform/scene.h"

struct Zt_BoundsExtension {
  // True when `bounds` holds the point of `target` closest to `t`; with `t` at the centre of
  // `bounds` that is exactly when the two boxes overlap.
  static bool ContainBounds(const engine::Transform& t, const engine::Bounds& bounds,
                            const engine::Bounds& target) {
    return bounds.Contains(target.ClosestPoint(t.position()));
  }
};
