#include "kits/vehicle/tyre_model.h"

#include <cmath>

#include "platform/math.h"

namespace vehicle {

using engine::Mathf::PI;

float GripShape(float s, float sliding) {
  s = std::fabs(s);
  if (s <= 1) return std::sin(0.5f * PI * s);
  return 1 - (1 - sliding) * engine::Mathf::SmoothStep(0, 1, (s - 1) * 0.5f);
}

float LoadedGrip(const TyreTuning& tyre, float load) {
  if (tyre.nominalLoad <= 0) return 1;
  float extra = load / tyre.nominalLoad - 1;
  return engine::Mathf::Clamp(1 - tyre.loadSensitivity * extra, 0.6f, 1.15f);
}

TyreForce CombinedTyreForce(const TyreTuning& tyre, float load, float slipRatio,
                            float slipAngle) {
  TyreForce out;
  if (!(load > 0)) return out;
  float x = slipRatio / tyre.peakSlipRatio;
  float y = slipAngle / tyre.peakSlipAngle;
  float slip = std::sqrt(x * x + y * y);
  out.combinedSlip = slip;
  // Shape over slip: near zero it tends to its slope, pi/2.
  float perSlip = slip > 1e-6f ? GripShape(slip, tyre.slidingGrip) / slip : 0.5f * PI;
  float grip = LoadedGrip(tyre, load);
  out.longitudinal = tyre.longitudinalGrip * grip * load * perSlip * x;
  out.lateral = -tyre.lateralGrip * grip * load * perSlip * y;
  return out;
}

}  // namespace vehicle
