// The behaviours one per-frame callback (Update, LateUpdate, FixedUpdate) is made on: the
// active, enabled ones that override it, in the order they joined the engine. The frame loop
// walks only these, so a component with no callbacks costs nothing per frame.
#pragma once

#include <algorithm>
#include <cassert>
#include <cstdint>
#include <vector>

namespace engine {

class Behaviour;

class CallbackList {
 public:
  // Joins (or rejoins) at its place by `order`. One that joins behind the walk's position
  // during a walk waits for the next walk, as it would in a walk of every behaviour.
  void Add(Behaviour* b, uint64_t order) {
    auto at = Find(order);
    if (at != entries_.end() && at->order == order) {
      if (!at->b) --holes_;
      at->b = b;
      return;
    }
    size_t index = static_cast<size_t>(at - entries_.begin());
    entries_.insert(at, {order, b});
    if (walking_ && index <= cursor_) ++cursor_;
  }
  // Leaves; during a walk its place is kept empty so the walk's position stays valid.
  void Remove(uint64_t order) {
    auto at = Find(order);
    if (at == entries_.end() || at->order != order || !at->b) return;
    if (walking_) {
      at->b = nullptr;
      ++holes_;
    } else {
      entries_.erase(at);
    }
  }
  // Calls fn(b) for each member; fn may add and remove members (not walk this list again).
  // fn returns false when b turned out not to override the callback: it leaves the list.
  template <class F>
  void Walk(F&& fn) {
    assert(!walking_ && "a callback list is walked from inside its own walk");
    walking_ = true;
    for (cursor_ = 0; cursor_ < entries_.size(); ++cursor_) {
      Behaviour* b = entries_[cursor_].b;
      if (!b) continue;
      // `fn` may shift the entries; the cursor follows the one being called.
      if (!fn(b) && entries_[cursor_].b == b) {
        entries_[cursor_].b = nullptr;
        ++holes_;
      }
    }
    walking_ = false;
    if (holes_ > 0) {
      std::erase_if(entries_, [](const Entry& e) { return e.b == nullptr; });
      holes_ = 0;
    }
  }
  size_t size() const { return entries_.size() - holes_; }
  void Clear() {
    entries_.clear();
    holes_ = 0;
  }

 private:
  struct Entry {
    uint64_t order;
    Behaviour* b;
  };
  std::vector<Entry>::iterator Find(uint64_t order) {
    return std::lower_bound(entries_.begin(), entries_.end(), order,
                            [](const Entry& e, uint64_t o) { return e.order < o; });
  }
  std::vector<Entry> entries_;
  size_t cursor_ = 0;
  size_t holes_ = 0;
  bool walking_ = false;
};

}  // namespace engine
