// The tyre: its force on the road from how it slips. Slip along the tyre (the wheel turning
// faster or slower than the road passes) and across it (the angle between where the wheel
// points and where it goes) are measured against their peaks and combined into one; the
// force grows with it up to the grip limit and falls off beyond, and is shared between the
// two directions in proportion to each one's slip. A wheel spinning or locked so has little
// left for cornering: that is what lets a car slide, drift and, as the slip goes, recover.
#pragma once

#include "kits/vehicle/vehicle_tuning.h"

namespace vehicle {

struct TyreForce {
  float longitudinal = 0;  // N, along the wheel's heading
  float lateral = 0;       // N, towards the wheel's right
  float combinedSlip = 0;  // 1 at the grip peak
  // How the force along the tyre changes with the slip ratio (N per unit of slip), for the
  // wheel's implicit spin step.
  float longitudinalSlope = 0;
};

// `load` in newtons; `slipRatio` is (wheel rim speed − road speed) / road speed; `slipAngle`
// in radians, positive when the contact moves to the wheel's right.
TyreForce CombinedTyreForce(const TyreTuning& tyre, float load, float slipRatio, float slipAngle);

// The share of its friction a tyre keeps under `load` (1 at its nominal load).
float LoadedGrip(const TyreTuning& tyre, float load);

// Fraction of the peak force at a combined slip: 0 at 0, 1 at 1, down to `sliding` by 3.
float GripShape(float combinedSlip, float sliding);
// Its slope.
float GripShapeSlope(float combinedSlip, float sliding);

}  // namespace vehicle
