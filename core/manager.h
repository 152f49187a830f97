// A scene component that exists once per type: it registers itself when created and is
// reached through Get().
#pragma once

#include "platform/engine.h"
#include "platform/scene.h"

template <class T>
class Manager : public engine::Behaviour {
 public:
  // The registered instance; else a fresh search of the scene (not registered).
  static T* Get() {
    if (T* registered = instance.get()) return registered;
    return engine::FindObjectOfType<T>();
  }

  // The registered instance only, without a search (safe while the scene is torn down).
  static T* Registered() { return instance.get(); }

  void Awake() override { instance = static_cast<T*>(this); }
  // Clears whatever is registered, as the original did: a second instance dying unregisters
  // the first.
  void OnDestroy() override { instance.reset(); }
  void Start() override {}

 private:
  static inline engine::Ref<T> instance;
};
