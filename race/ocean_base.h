// The water surface floating bodies ask for: a flat sea at height 0, meant to be specialised.
// A scene with floating bodies holds it on an object named "Ocean".
#pragma once

#include "platform/scene.h"

class OceanBase : public engine::Behaviour {
 public:
  // Water height (world y) over the point (x, z): the second argument is the world Z.
  virtual float GetWaterHeightAtLocation(float x, float y);
};
