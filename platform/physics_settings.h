// Per-engine physics settings: gravity, query defaults, layer names and which layers meet.
#pragma once

#include <array>
#include <cstdint>
#include <set>
#include <string>
#include <utility>

#include "platform/engine.h"
#include "platform/math.h"

namespace engine::physics_detail {

class PhysicsSettings : public Service {
 public:
  PhysicsSettings();

  Vector3 gravity{0, -9.81f, 0};
  bool queriesHitTriggers = true;
  std::array<std::string, 32> layerNames;

  bool LayersCollide(int a, int b) const {
    if (a < 0 || a > 31 || b < 0 || b > 31) return true;
    return (collides_[a] >> b) & 1u;
  }
  // Bit b of the result is set when layer `a` meets layer b.
  uint32_t CollisionMask(int a) const { return a >= 0 && a < 32 ? collides_[a] : 0xffffffffu; }
  void SetLayersCollide(int a, int b, bool collide);

  bool PairIgnored(uint64_t a, uint64_t b) const {
    return !ignoredPairs_.empty() && ignoredPairs_.count(Key(a, b)) > 0;
  }
  void SetPairIgnored(uint64_t a, uint64_t b, bool ignored);
  // Rises whenever which pairs may meet changes.
  uint64_t filterVersion() const { return filterVersion_; }

 private:
  static std::pair<uint64_t, uint64_t> Key(uint64_t a, uint64_t b) {
    return a < b ? std::pair{a, b} : std::pair{b, a};
  }
  std::array<uint32_t, 32> collides_;
  std::set<std::pair<uint64_t, uint64_t>> ignoredPairs_;
  uint64_t filterVersion_ = 0;
};

}  // namespace engine::physics_detail
