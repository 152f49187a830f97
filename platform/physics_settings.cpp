/*
 * Keeps the layer matrix and the ignored pairs, and raises a version number only on a real change,
 * which tells the world to filter its pairs again.
 */
#include "platform/physics_settings.h"

namespace engine::physics_detail {

PhysicsSettings::PhysicsSettings() {
  collides_.fill(0xffffffffu);
  layerNames[0] = "Default";
  layerNames[1] = "TransparentFX";
  layerNames[2] = "Ignore Raycast";
  layerNames[4] = "Water";
  layerNames[5] = "UI";
}

void PhysicsSettings::SetLayersCollide(int a, int b, bool collide) {
  if (a < 0 || a > 31 || b < 0 || b > 31) return;
  uint32_t before = collides_[a];
  if (collide) {
    // Both rows are written so the matrix stays symmetric; row a alone then shows whether anything
    // changed.
    collides_[a] |= 1u << b;
    collides_[b] |= 1u << a;
  } else {
    collides_[a] &= ~(1u << b);
    collides_[b] &= ~(1u << a);
  }
  if (collides_[a] != before) ++filterVersion_;
}

void PhysicsSettings::SetPairIgnored(uint64_t a, uint64_t b, bool ignored) {
  bool changed =
      ignored ? ignoredPairs_.insert(Key(a, b)).second : ignoredPairs_.erase(Key(a, b)) > 0;
  if (changed) ++filterVersion_;
}

}  // namespace engine::physics_detail
