// Small builders and a callback recorder for the physics tests.
#pragma once

#include <string>
#include <vector>

#include "platform/engine.h"
#include "platform/physics.h"
#include "platform/time.h"
#include "support/world.h"

namespace physics_test {

using namespace engine;

// Records every contact and trigger callback it receives, in order.
class Recorder : public Behaviour {
 public:
  struct Entry {
    std::string what;   // "enter", "stay", "exit", "trigger-enter", ...
    std::string other;  // the other object's name
    Collision collision;
  };
  std::vector<Entry> entries;

  int Count(const std::string& what) const {
    int n = 0;
    for (auto& e : entries) n += e.what == what;
    return n;
  }
  const Entry* First(const std::string& what) const {
    for (auto& e : entries)
      if (e.what == what) return &e;
    return nullptr;
  }
  void OnCollisionEnter(const Collision& c) override {
    entries.push_back({"enter", c.gameObject->name, c});
  }
  void OnCollisionStay(const Collision& c) override {
    entries.push_back({"stay", c.gameObject->name, c});
  }
  void OnCollisionExit(const Collision& c) override {
    entries.push_back({"exit", c.gameObject->name, c});
  }
  void OnTriggerEnter(Collider& c) override {
    entries.push_back({"trigger-enter", c.gameObject().name, {}});
  }
  void OnTriggerStay(Collider& c) override {
    entries.push_back({"trigger-stay", c.gameObject().name, {}});
  }
  void OnTriggerExit(Collider& c) override {
    entries.push_back({"trigger-exit", c.gameObject().name, {}});
  }
};

inline BoxCollider& AddBox(GameObject& go, Vector3 size, Vector3 center = {},
                           bool trigger = false) {
  auto& box = go.AddComponent<BoxCollider>();
  box.size = size;
  box.center = center;
  box.isTrigger = trigger;
  return box;
}

// A box object at `position`, static unless it gets a body.
inline GameObject& Box(const std::string& name, Vector3 position, Vector3 size = {1, 1, 1}) {
  auto& go = GameObject::Create(name);
  go.transform().SetPosition(position);
  AddBox(go, size);
  return go;
}

// A dynamic box body without gravity (the tests that want gravity switch it on).
inline Rigidbody& Body(const std::string& name, Vector3 position, Vector3 size = {1, 1, 1},
                       float mass = 1) {
  auto& go = Box(name, position, size);
  auto& rb = go.AddComponent<Rigidbody>();
  rb.SetMass(mass);
  rb.useGravity = false;
  rb.angularDrag = 0;
  return rb;
}

// One frame of exactly one fixed step.
inline void Step(Engine& e, int steps = 1) {
  for (int i = 0; i < steps; ++i) e.Frame(0.02);
}

}  // namespace physics_test
