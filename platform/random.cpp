/*
 * Maps draws from one shared generator to ranges and shapes. A run repeats only with the same seed
 * and the same order of calls, since each value taken moves the generator on. The shape draws
 * retry until a point fits, so they take a varying number of values.
 */
#include "platform/random.h"

#include <random>

namespace engine {

namespace {
// One generator for the process, reseeded by InitState so that runs repeat.
std::mt19937_64& Generator() {
  static std::mt19937_64 gen(0x5eedULL);
  return gen;
}
// Our own mapping: the standard distributions differ between library versions.
double Unit() { return static_cast<double>(Generator()() >> 11) * (1.0 / 9007199254740992.0); }
}  // namespace

void Random::InitState(uint64_t seed) { Generator().seed(seed); }

int Random::Range(int min, int max) {
  if (max <= min) return min;
  // Widened to 64 bits because max - min can overflow an int. Range(-2, 3) has a span of 5, so
  // remainders 0..4 give -2..2.
  uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(max) - min);
  return static_cast<int>(min + static_cast<int64_t>(Generator()() % span));
}

float Random::Range(float min, float max) {
  if (max <= min) return min;
  double u = static_cast<double>(Generator()() >> 11) * (1.0 / 9007199254740991.0);  // 0..1 inclusive
  return static_cast<float>(min + (max - min) * u);
}

float Random::value() { return Range(0.0f, 1.0f); }

Vector2 Random::insideUnitCircle() {
  for (;;) {
    Vector2 v{static_cast<float>(Unit() * 2 - 1), static_cast<float>(Unit() * 2 - 1)};
    if (v.sqrMagnitude() <= 1.0f) return v;
  }
}

Vector3 Random::insideUnitSphere() {
  for (;;) {
    Vector3 v{static_cast<float>(Unit() * 2 - 1), static_cast<float>(Unit() * 2 - 1),
              static_cast<float>(Unit() * 2 - 1)};
    if (v.sqrMagnitude() <= 1.0f) return v;
  }
}

Vector3 Random::onUnitSphere() {
  for (;;) {
    Vector3 v = insideUnitSphere();
    // A vector this short has no reliable direction to normalize, so another is drawn.
    if (v.sqrMagnitude() > 1e-6f) return v.normalized();
  }
}

}  // namespace engine
