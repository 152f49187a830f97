// The coast's sea: two slow swells crossing each other about a base height.
#pragma once

#include "race/ocean_base.h"

class WavingOcean : public OceanBase {
 public:
  float baseHeight = -0.5f;  // world y of the calm sea
  float amplitude = 0.15f;   // metres up and down
  float wavelength = 28;     // metres
  float period = 5;          // seconds a crest takes to pass a point

  float GetWaterHeightAtLocation(float x, float z) override;
};
