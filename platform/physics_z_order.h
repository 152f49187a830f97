// Colliders kept in order of where their boxes start along z (the road's long axis), so that
// those a box might overlap are found by a search instead of a walk (physics sources only).
#pragma once

#include <algorithm>
#include <vector>

#include "platform/physics_records.h"

namespace engine::physics_detail {

class ZOrder {
 public:
  void Clear() {
    items_.clear();
    long_.clear();
  }
  void Add(ColliderRecord* c) { items_.push_back(c); }

  // Puts the order right after boxes moved; between steps only a few pass each other, so
  // insertion does it in about one pass.
  void Sort() {
    for (ColliderRecord* c : long_) items_.push_back(c);
    long_.clear();
    for (size_t i = 1; i < items_.size(); ++i) {
      ColliderRecord* item = items_[i];
      float z = Start(item);
      size_t j = i;
      for (; j > 0 && z < Start(items_[j - 1]); --j) items_[j] = items_[j - 1];
      items_[j] = item;
    }
    reach_ = 0;
    std::erase_if(items_, [this](ColliderRecord* c) {
      float length = 2 * c->aabb.extents.z;
      if (!(length <= kLong)) {
        long_.push_back(c);
        return true;
      }
      reach_ = std::max(reach_, length);
      return false;
    });
  }

  // Calls fn for each collider whose z range may meet [start, end]: a superset, the caller
  // tests the boxes. The metre of slack covers the rounding of the bound.
  template <class F>
  void ForEachNear(float start, float end, F&& fn) const {
    auto from = std::lower_bound(items_.begin(), items_.end(), start - reach_ - 1.0f,
                                 [](const ColliderRecord* c, float z) { return Start(c) < z; });
    for (auto it = from; it != items_.end() && Start(*it) <= end; ++it) fn(*it);
    for (ColliderRecord* c : long_) fn(c);
  }

  const std::vector<ColliderRecord*>& items() const { return items_; }

 private:
  // Boxes longer than this (zones, not items) are few: they are offered for every search.
  static constexpr float kLong = 40.0f;
  static float Start(const ColliderRecord* c) { return c->aabb.center.z - c->aabb.extents.z; }

  std::vector<ColliderRecord*> items_, long_;
  float reach_ = 0;  // metres: the longest box in items_, along z
};

}  // namespace engine::physics_detail
