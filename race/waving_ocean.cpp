#include "race/waving_ocean.h"

#include <cmath>

#include "platform/time.h"

float WavingOcean::GetWaterHeightAtLocation(float x, float z) {
  constexpr float kTau = 6.2831853f;
  const float k = kTau / (wavelength > 0 ? wavelength : 1);
  const float w = kTau / (period > 0 ? period : 1);
  const float t = engine::Time::time();
  // Two swells at an angle, so the crests never line up into one long ridge.
  const float a = std::sin(k * x + w * t);
  const float b = std::sin(k * 0.7f * z - 0.8f * w * t + 1.3f);
  return baseHeight + amplitude * 0.5f * (a + b);
}
