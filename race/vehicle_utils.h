// Unit factors, the enumerations vehicle code shares, and a builder of curves from key
// points with their tangents made straight or smooth.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/animation_curve.h"

struct VehicleUtils {
  static constexpr float ToKiloNewtons = 0.001f;             // newtons to kilonewtons
  static constexpr float ToRPM = 9.549296f;                  // rad/s to revolutions per minute
  static constexpr float ToKmh = 3.6f;                       // m/s to km/h
  static constexpr float ToMph = 2.2369354f;                 // m/s to miles per hour
  static inline const float ToMetersPerSecs = 1.0f / ToKmh;  // km/h to m/s

  enum class CurveSmooth : int32_t { Free = 0, Linear = 1, Auto = 2 };
  enum class Traction : int32_t { FWD = 0, RWD = 1, AWD = 2 };
  enum class WheelPos : int32_t {
    FR_LEFT = 0,
    FR_RIGHT = 1,
    RR_LEFT = 2,
    RR_RIGHT = 3,
    NUM_WHEELS = 4
  };
  enum class DifferentialPos : int32_t { FRONT = 0, REAR = 1, CENTRAL = 2, NUM_DIFFERENTIALS = 3 };

  // Linear: each key's tangents follow the straight lines to its neighbours. Auto: the same,
  // then every key smoothed (weight 0). Free: the keys' own tangents. Keys sharing a time
  // have a flat line between them, never an infinite one.
  static engine::AnimationCurve CreateCurve(const std::vector<engine::Keyframe>& curveKeys,
                                            CurveSmooth curveSmooth);
};
