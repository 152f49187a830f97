// Colliders kept in order of where their boxes start along z (the road's long axis), so that
// those a box might overlap are found by a search instead of a walk (physics sources only).
#pragma once

#include <algorithm>
#include <vector>

#include "platform/physics_records.h"

namespace engine::physics_detail {

class ZOrder {
 public:
  // Drops the colliders `keep` turns down, leaving the others in their order.
  template <class F>
  void KeepOnly(F&& keep) {
    std::erase_if(items_, [&](const Entry& e) { return !keep(e.c); });
    std::erase_if(long_, [&](ColliderRecord* c) { return !keep(c); });
  }
  void Remove(const ColliderRecord* c) {
    KeepOnly([c](const ColliderRecord* x) { return x != c; });
  }
  void Add(ColliderRecord* c) {
    items_.push_back(EntryOf(c));
    ++added_;
  }

  // Puts the order right after boxes moved; between steps only a few pass each other, so
  // insertion does it in about one pass. When many joined since (a list built afresh) they
  // are sorted in outright. Each entry keeps its box beside it, so the sort and the searches
  // read one array instead of every record. Which of two equal starts comes first does not
  // matter: the pairs found are sorted before anything hears of them.
  void Sort() {
    const bool outright = added_ > kFewAdded;
    added_ = 0;
    for (size_t i = 0; i < long_.size();) {
      if (IsLong(long_[i])) {
        ++i;
        continue;
      }
      items_.push_back({{}, {}, long_[i]});
      long_[i] = long_.back();
      long_.pop_back();
    }
    reach_ = 0;
    size_t kept = 0;
    for (size_t i = 0; i < items_.size(); ++i) {
      ColliderRecord* item = items_[i].c;
      if (IsLong(item)) {
        long_.push_back(item);
        continue;
      }
      reach_ = std::max(reach_, 2 * item->aabb.extents.z);
      Entry entry = EntryOf(item);
      size_t j = kept++;
      if (!outright)
        for (; j > 0 && entry.lo.z < items_[j - 1].lo.z; --j) items_[j] = items_[j - 1];
      items_[j] = entry;
    }
    items_.resize(kept);
    if (outright)
      std::sort(items_.begin(), items_.end(),
                [](const Entry& x, const Entry& y) { return x.lo.z < y.lo.z; });
  }

  // Calls fn for each collider whose z range may meet [start, end]: a superset, the caller
  // tests the boxes. The metre of slack covers the rounding of the bound.
  template <class F>
  void ForEachNear(float start, float end, F&& fn) const {
    auto from = std::lower_bound(items_.begin(), items_.end(), start - reach_ - 1.0f,
                                 [](const Entry& e, float z) { return e.lo.z < z; });
    for (auto it = from; it != items_.end() && it->lo.z <= end; ++it) fn(it->c);
    for (ColliderRecord* c : long_) fn(c);
  }

  // Calls fn(mine, theirs) for each collider here and each of `other` that ForEachNear would
  // offer it, leaving out the pairs whose world boxes (as they were at the last sort) do not
  // meet. This order's starts only grow, so the searches become one walk along `other`.
  template <class F>
  void ForEachNearPair(const ZOrder& other, F&& fn) const {
    size_t from = 0;
    for (const Entry& e : items_) {
      float lowest = e.lo.z - other.reach_ - 1.0f;
      while (from < other.items_.size() && other.items_[from].lo.z < lowest) ++from;
      for (size_t k = from; k < other.items_.size() && other.items_[k].lo.z <= e.hi.z; ++k)
        if (Meet(e, other.items_[k])) fn(e.c, other.items_[k].c);
      for (ColliderRecord* c : other.long_) fn(e.c, c);
    }
    for (ColliderRecord* mine : long_)
      other.ForEachNear(Start(mine), End(mine), [&](ColliderRecord* c) { fn(mine, c); });
  }

  bool empty() const { return items_.empty() && long_.empty(); }

 private:
  // Where the box was when the order was last put right: its world box's corners.
  struct Entry {
    Vector3 lo, hi;
    ColliderRecord* c;
  };
  static Entry EntryOf(ColliderRecord* c) { return {c->aabb.min(), c->aabb.max(), c}; }
  // As Bounds::Intersects, on the corners it would work out.
  static bool Meet(const Entry& a, const Entry& b) {
    return a.lo.x <= b.hi.x && a.hi.x >= b.lo.x && a.lo.y <= b.hi.y && a.hi.y >= b.lo.y &&
           a.lo.z <= b.hi.z && a.hi.z >= b.lo.z;
  }

  // Boxes longer than this (zones, not items) are few: they are offered for every search.
  static constexpr float kLong = 40.0f;
  // More joiners than this since the last sort are sorted in outright.
  static constexpr int kFewAdded = 8;
  static float Start(const ColliderRecord* c) { return c->aabb.center.z - c->aabb.extents.z; }
  static float End(const ColliderRecord* c) { return c->aabb.center.z + c->aabb.extents.z; }
  static bool IsLong(const ColliderRecord* c) { return !(2 * c->aabb.extents.z <= kLong); }

  std::vector<Entry> items_;
  std::vector<ColliderRecord*> long_;
  float reach_ = 0;  // metres: the longest box in items_, along z
  int added_ = 0;    // joined since the last sort
};

}  // namespace engine::physics_detail
