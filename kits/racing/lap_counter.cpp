/*
 * Tests each move against the one gate that is due next, so gates crossed out of order or
 * backwards do not count.
 */
#include "kits/racing/lap_counter.h"

#include <cmath>

namespace racing {

using engine::Vector3;

LapCounter::LapCounter(std::vector<Gate> gates) : gates_(std::move(gates)) {
  for (Gate& g : gates_) {
    g.forward.y = 0;
    g.forward = g.forward.normalized();
  }
}

LapCounter::Crossing LapCounter::Move(Vector3 from, Vector3 to) {
  if (gates_.empty()) return {};
  const Gate& g = gates_[next_];
  float before = Vector3::Dot(from - g.centre, g.forward);
  float after = Vector3::Dot(to - g.centre, g.forward);
  if (!(before < 0 && after >= 0)) return {};
  // The signs differ here, so the divisor cannot be zero; distances of -2 and 6 give 0.25, a
  // quarter of the move.
  float fraction = before / (before - after);
  Vector3 at = Vector3::LerpUnclamped(from, to, fraction);
  Vector3 across = Vector3::Cross(Vector3::up(), g.forward);
  if (std::fabs(Vector3::Dot(at - g.centre, across)) > g.halfWidth) return {};
  next_ = (next_ + 1) % static_cast<int>(gates_.size());
  if (next_ != 0) return {Passed::Gate, fraction};
  ++laps_;
  return {Passed::Lap, fraction};
}

}  // namespace racing
