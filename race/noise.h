// A one-dimensional smooth random signal: a point walking diagonally through 2-D Perlin noise.
#pragma once

#include "platform/math.h"

class Noise {
 public:
  engine::Vector2 seed;  // the sampling point; each component drawn from 0..1
  float speed = 0;       // how fast the point walks, per second

  explicit Noise(float speed);
  // The next sample, about -1..1: the point moves on by this frame's duration first.
  float Update();
};
