// Multicast events: subscribe and unsubscribe by handle. A handler may unsubscribe itself
// or others while the event is raised; an unsubscribed handler is not called afterwards.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace engine {

using EventHandle = uint64_t;

template <class... Args>
class Event {
 public:
  EventHandle Subscribe(std::function<void(Args...)> fn) {
    auto slot = std::make_shared<Slot>(Slot{next_++, std::move(fn), true});
    slots_.push_back(slot);
    return slot->id;
  }
  void Unsubscribe(EventHandle handle) {
    for (auto it = slots_.begin(); it != slots_.end(); ++it) {
      if ((*it)->id == handle) {
        (*it)->active = false;
        slots_.erase(it);
        return;
      }
    }
  }
  void Raise(Args... args) const {
    auto snapshot = slots_;
    for (auto& slot : snapshot)
      if (slot->active) slot->fn(args...);
  }
  void Clear() {
    for (auto& s : slots_) s->active = false;
    slots_.clear();
  }
  size_t size() const { return slots_.size(); }
  bool empty() const { return slots_.empty(); }

 private:
  struct Slot {
    EventHandle id;
    std::function<void(Args...)> fn;
    bool active;
  };
  std::vector<std::shared_ptr<Slot>> slots_;
  EventHandle next_ = 1;
};

}  // namespace engine
