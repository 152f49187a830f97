// What each graphics level draws: how far, how small a thing may get before it is left out,
// and whether the sun casts shadows.
#pragma once

namespace frontend {

struct DrawDetail {
  float drawDistance;  // metres; nothing farther is drawn (the camera's far plane still holds)
  float smallestSize;  // a mesh whose radius over its distance is below this is left out
  bool shadows;        // the sun's shadow map
  int shadowMapSize;   // texels a side
  float shadowReach;   // metres round the view's focus that shadows cover
};

// For a graphics level (0 LOW, 1 MEDIUM, 2 HIGH), clamped.
const DrawDetail& DrawDetailFor(int level);

}  // namespace frontend
