/*
 * Moves both coordinates by speed times frame time, then maps Perlin's 0..1 to -1..1: 0.75 becomes
 * 0.5.
 */
#include "race/noise.h"

#include "platform/random.h"
#include "platform/time.h"

Noise::Noise(float speed_) : speed(speed_) {
  seed.x = engine::Random::value();
  seed.y = engine::Random::value();
}

float Noise::Update() {
  float step = speed * engine::Time::deltaTime();
  seed += engine::Vector2{step, step};
  return 2 * engine::Mathf::PerlinNoise(seed.x, seed.y) - 1;
}
