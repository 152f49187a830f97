// Drawing data for open water: a surface round the camera whose height at each point comes
// from the scene (an ocean's waves), drawn translucent over what lies below it.
#pragma once

#include <functional>

#include "platform/math.h"
#include "platform/scene.h"

namespace engine {

class WaterSurface : public Behaviour {
 public:
  Color color{0.1f, 0.35f, 0.55f, 0.8f};
  float size = 1600;  // metres across, centred under the camera
  int cells = 128;    // across
  // World height at (x, z); flat at the object's height when not set.
  std::function<float(float x, float z)> heightAt;
};

}  // namespace engine
