// Object pools addressed by name: instances of templates made once, then recycled.
//
//   // in a scene builder
//   ObjectPool::Create("Effects").Add(explosion, 4, 2.0f);
//   // in game code
//   ObjectPool::Get("Effects").Spawn(explosion, position, Quaternion::identity());
//
// A pool is a `PoolSettings` component; its object holds the idle instances as inactive
// children. It registers under its name when it wakes and leaves the registry when its
// object is destroyed, so a scene load empties every pool except those kept with
// DontDestroyOnLoad. An unknown pool or template logs an error naming it and spawns
// nothing.
#pragma once

#include <algorithm>
#include <limits>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/engine.h"
#include "platform/math.h"
#include "platform/scene.h"

namespace engine {

struct PoolTemplate {
  Prefab prefab;
  int preload = 0;            // instances made when the pool wakes
  float despawnAfter = 0.0f;  // seconds after a spawn an instance goes back by itself; 0: never
};

class PoolSettings : public Behaviour {
 public:
  // Set by the builder; empty: the object's name.
  std::string poolName;
  std::vector<PoolTemplate> templates;

  // Adds a template (made at once up to `preload` when the pool is already awake).
  PoolSettings& Add(Prefab prefab, int preload = 0, float despawnAfter = 0.0f);

  // An idle instance of the template made active at the pose (a new one when none is
  // idle), or null for an unknown template. With a parent it is placed under it.
  GameObject* Spawn(const std::string& templateName, Vector3 position, Quaternion rotation,
                    Transform* parent = nullptr);
  // Deactivates the instance and takes it back, now or after `delay` seconds of game time.
  // False (with an error) when the object is not a spawned instance of this pool.
  bool Despawn(GameObject& object, float delay = 0.0f);
  bool IsSpawned(const GameObject& object) const;
  // Instances of a template: spawned, idle, or all of them.
  int CountSpawned(const std::string& templateName) const;
  int CountIdle(const std::string& templateName) const;
  int CountTotal(const std::string& templateName) const;
  // The name it is registered under; empty when not registered.
  const std::string& registeredName() const { return registeredName_; }

  void Awake() override;
  void Update() override;
  void OnDestroy() override;

 private:
  struct Item {
    Ref<GameObject> object;
    bool spawned = false;
    double despawnAt = -1;  // game time of a pending despawn
  };
  struct Slot {
    PoolTemplate templ;
    std::vector<Item> items;
  };

  Slot* FindSlot(const std::string& templateName);
  const Slot* FindSlot(const std::string& templateName) const;
  Item* FindItem(const GameObject& object, Slot** slot = nullptr);
  GameObject& MakeIdle(Slot& slot);
  void TakeBack(Item& item);
  void Prune();

  // Marks a pending despawn: no item is due before dueAt_, so frames before it skip the items.
  void DueAt(double at) { dueAt_ = std::min(dueAt_, at); }

  std::vector<Slot> slots_;
  std::string registeredName_;
  bool registered_ = false;
  double dueAt_ = std::numeric_limits<double>::infinity();
};

// The running engine's registry of pools by name.
class ObjectPoolService : public Service {
 public:
  bool Register(const std::string& name, PoolSettings& pool);
  void Unregister(const std::string& name, const PoolSettings& pool);
  PoolSettings* Find(const std::string& name) const;

 private:
  std::unordered_map<std::string, Ref<PoolSettings>> pools_;
};

// A pool by name. Cheap to make; every call looks the pool up again, so a handle kept
// across a scene load finds the new scene's pool of that name.
class ObjectPool {
 public:
  static ObjectPool Get(const std::string& name) { return ObjectPool(name); }
  static bool Exists(const std::string& name);
  // A new pool object of that name at the scene root.
  static PoolSettings& Create(const std::string& name);

  GameObject* Spawn(const std::string& templateName, Vector3 position = Vector3::zero(),
                    Quaternion rotation = Quaternion::identity(),
                    Transform* parent = nullptr) const;
  GameObject* Spawn(const Prefab& prefab, Vector3 position = Vector3::zero(),
                    Quaternion rotation = Quaternion::identity(),
                    Transform* parent = nullptr) const {
    return Spawn(prefab.name, position, rotation, parent);
  }
  bool Despawn(GameObject* object, float delay = 0.0f) const;
  // The pool, or null (no error logged).
  PoolSettings* settings() const;
  const std::string& name() const { return name_; }

 private:
  explicit ObjectPool(std::string name) : name_(std::move(name)) {}
  PoolSettings* Lookup() const;
  std::string name_;
};

}  // namespace engine
