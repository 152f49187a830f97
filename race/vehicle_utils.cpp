/*
 * Builds a curve from a copy of the given keys, so the caller's keys keep their tangents.
 */
#include "race/vehicle_utils.h"

#include <cstddef>

engine::AnimationCurve VehicleUtils::CreateCurve(const std::vector<engine::Keyframe>& curveKeys,
                                                 CurveSmooth curveSmooth) {
  std::vector<engine::Keyframe> keys = curveKeys;
  if (curveSmooth == CurveSmooth::Linear || curveSmooth == CurveSmooth::Auto) {
    // Written as k + 1 < size because size() - 1 would wrap round for an empty list.
    for (std::size_t k = 0; k + 1 < keys.size(); ++k) {
      float dt = keys[k + 1].time - keys[k].time;
      // Keys (0, 0), (1, 2), (3, 2) give slopes 2 and 0, so the middle key arrives at 2 and leaves
      // at 0.
      float slope = dt != 0 ? (keys[k + 1].value - keys[k].value) / dt : 0.0f;
      keys[k].outTangent = slope;
      keys[k + 1].inTangent = slope;
      if (k == 0) keys[k].inTangent = slope;
    }
  }
  engine::AnimationCurve curve(std::move(keys));
  if (curveSmooth == CurveSmooth::Auto)
    for (int i = 0; i < curve.length(); ++i) curve.SmoothTangents(i, 0);
  return curve;
}
