/*
 * Computes tyre force from load and slip. CombinedTyreForce scales both slips by their peaks,
 * takes the length of the pair as one slip, reads GripShape there and splits the result by each
 * part's share. GripShapeSlope must stay the derivative of GripShape, since the longitudinal slope
 * is built from it.
 */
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

float GripShapeSlope(float s, float sliding) {
  s = std::fabs(s);
  if (s <= 1) return 0.5f * PI * std::cos(0.5f * PI * s);
  if (s >= 3) return 0;
  float t = (s - 1) * 0.5f;
  // Chain rule: 6t(1 - t) is the slope of the smooth step, and 0.5 comes from t itself.
  return -(1 - sliding) * 6 * t * (1 - t) * 0.5f;
}

float LoadedGrip(const TyreTuning& tyre, float load) {
  if (tyre.nominalLoad <= 0) return 1;
  // At twice the nominal load extra is 1, so a sensitivity of 0.15 leaves 0.85.
  float extra = load / tyre.nominalLoad - 1;
  return engine::Mathf::Clamp(1 - tyre.loadSensitivity * extra, 0.6f, 1.15f);
}

TyreForce CombinedTyreForce(const TyreTuning& tyre, float load, float slipRatio, float slipAngle) {
  TyreForce out;
  if (!(load > 0)) return out;
  float x = slipRatio / tyre.peakSlipRatio;
  float y = slipAngle / tyre.peakSlipAngle;
  float slip = std::sqrt(x * x + y * y);
  out.combinedSlip = slip;
  // Shape over slip: near zero it tends to its slope, pi/2.
  float shape = GripShape(slip, tyre.slidingGrip);
  float perSlip = slip > 1e-6f ? shape / slip : 0.5f * PI;
  float friction = LoadedGrip(tyre, load) * load;
  float along = tyre.longitudinalGrip * friction;
  out.longitudinal = along * perSlip * x;
  // Negative because the force opposes the sideways motion.
  out.lateral = -tyre.lateralGrip * friction * perSlip * y;
  // d(perSlip * x)/dx = perSlip + x * (d perSlip / d slip) * (x / slip).
  float dPerSlip =
      slip > 1e-6f ? (GripShapeSlope(slip, tyre.slidingGrip) * slip - shape) / (slip * slip) : 0;
  float dx = slip > 1e-6f ? perSlip + x * x / slip * dPerSlip : perSlip;
  out.longitudinalSlope = along * dx / tyre.peakSlipRatio;
  return out;
}

}  // namespace vehicle
