// A doubly linked list threaded through its scene-component nodes: no allocation per entry,
// and a node knows its neighbours. A node belongs to at most one list at a time.
#pragma once

#include <functional>
#include <span>

#include "core/asserts.h"
#include "platform/scene.h"

template <class T>
class IntrusiveListNode : public engine::Behaviour {
 public:
  // Not persisted; a destroyed neighbour reads as none.
  engine::Ref<T> previous;
  engine::Ref<T> next;
};

namespace Orn::Core {

// Node equality is the engine's: a destroyed node equals none.
template <class T>
class IntrusiveList {
 public:
  class Enumerator {
   public:
    Enumerator(const IntrusiveList* list, T* node) : list_(list), node_(node) {}
    T& operator*() const { return *node_; }
    T* operator->() const { return node_; }
    Enumerator& operator++() {
      node_ = node_->next.get();
      return *this;
    }
    bool operator==(const Enumerator& o) const { return node_ == o.node_; }
    T* Current() const { return node_; }

   private:
    const IntrusiveList* list_;
    T* node_;
  };

  void Add(T& item) {
    if (!head) {
      Asserts::Assert(size == 0);
      head = &item;
      tail = &item;
      item.previous.reset();
      item.next.reset();
    } else {
      tail->next = &item;
      item.previous = tail;
      item.next.reset();
      tail = &item;
    }
    ++size;
  }

  bool Remove(T& item) {
    if (head == &item) {
      if (tail == &item) {
        Asserts::Assert(size == 1);
        head.reset();
        tail.reset();
      } else {
        // A destroyed neighbour reads as none: there is no link of it left to clear.
        head = item.next;
        if (head) head->previous.reset();
      }
    } else if (tail == &item) {
      tail = item.previous;
      if (tail) tail->next.reset();
    } else {
      if (!item.previous && !item.next) return false;  // in no list
      if (item.previous) item.previous->next = item.next;
      if (item.next) item.next->previous = item.previous;
    }
    item.previous.reset();
    item.next.reset();
    --size;
    return true;
  }

  bool Contains(const T& item) const {
    for (T* n = head.get(); n; n = n->next.get())
      if (n == &item) return true;
    return false;
  }

  void Clear() {
    for (T* n = head.get(); n;) {
      T* following = n->next.get();
      n->previous.reset();
      n->next.reset();
      n = following;
    }
    head.reset();
    tail.reset();
    size = 0;
  }

  void CopyTo(std::span<T*> array, int arrayIndex) const {
    Asserts::Assert(arrayIndex >= 0);
    Asserts::Assert(static_cast<int>(array.size()) - arrayIndex >= size);
    if (arrayIndex < 0 || static_cast<int>(array.size()) - arrayIndex < size) return;
    int i = arrayIndex;
    for (T* n = head.get(); n; n = n->next.get()) array[i++] = n;
  }

  void ForEach(const std::function<void(T&)>& action) const {
    for (T* n = head.get(); n;) {
      T* following = n->next.get();  // the action may unlink the node
      action(*n);
      n = following;
    }
  }

  int Count() const { return size; }
  T* Head() const { return head.get(); }
  T* Tail() const { return tail.get(); }
  bool IsReadOnly() const { return false; }
  bool IsSynchronized() const { return false; }

  Enumerator GetEnumerator() const { return Enumerator(this, head.get()); }
  Enumerator begin() const { return GetEnumerator(); }
  Enumerator end() const { return Enumerator(this, nullptr); }

 private:
  engine::Ref<T> head;
  engine::Ref<T> tail;
  int size = 0;
};

}  // namespace Orn::Core
