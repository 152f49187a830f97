/*
 * Each frame, poses the wheel pivots from the wheel set's state and controls; surplus pivots, or
 * wheels without one, are left alone.
 */
#include "kits/vehicle/wheel_visuals.h"

#include <algorithm>

#include "kits/vehicle/wheel_set.h"

namespace vehicle {

using namespace engine;

void WheelVisuals::LateUpdate() {
  WheelSet* set = wheelSet.get();
  if (!set) return;
  int n = std::min(set->wheelCount(), static_cast<int>(pivots.size()));
  for (int i = 0; i < n; ++i) {
    Transform* pivot = pivots[i].get();
    if (!pivot) continue;
    const WheelState& s = set->state(i);
    // The wheel hangs by the travel not yet used: travel 0.3 and compression 0.1 put it 0.2 below
    // the mount.
    float drop = set->suspension.travel - std::min(s.compression, set->suspension.travel);
    Vector3 at = set->wheels[i].mount;
    at.x += at.x < 0 ? -widen : widen;
    pivot->SetLocalPosition(at - Vector3{0, drop, 0});
    float steer = i < static_cast<int>(set->controls.size()) ? set->controls[i].steerAngle : 0;
    pivot->SetLocalRotation(Quaternion::Euler(s.spinAngle, steer, 0));
  }
}

}  // namespace vehicle
