/*
 * Keeps named pools of prefab instances that are switched on and off instead of being created and
 * destroyed. A pool component registers its name when it wakes, builds one slot per template and
 * fills it with inactive children. Spawn and Despawn then flip an item's spawned flag, and Update
 * takes back instances whose time has come. The registry maps names to pools through references,
 * and the light handle at the end resolves its name there on every call. Spawning works only after
 * Awake has registered the pool.
 */
#include "platform/object_pool.h"

#include <algorithm>

#include "platform/log.h"
#include "platform/render.h"
#include "platform/time.h"

namespace engine {

// ---- pool ----

PoolSettings& PoolSettings::Add(Prefab prefab, int preload, float despawnAfter) {
  // Negative arguments become 0: a preload of -3 makes nothing in advance, and a despawnAfter of
  // -1 means no automatic return.
  PoolTemplate t{std::move(prefab), std::max(0, preload), std::max(0.0f, despawnAfter)};
  templates.push_back(t);
  // Before Awake only the template list grows, and Awake builds the slots from it; a registered
  // pool needs its slot here.
  if (registered_) {
    slots_.push_back({t, {}});
    for (int i = 0; i < t.preload; ++i) MakeIdle(slots_.back());
  }
  return *this;
}

void PoolSettings::Awake() {
  registeredName_ = poolName.empty() ? gameObject().name : poolName;
  if (!Engine::Current().GetService<ObjectPoolService>().Register(registeredName_, *this)) {
    Debug::LogWarning("ObjectPool: a pool named '" + registeredName_ +
                      "' exists already; the one on " + gameObject().name + " is not used");
    // The cleared name and the unset registered_ flag keep this pool from spawning, and from
    // unregistering the pool that owns the name.
    registeredName_.clear();
    return;
  }
  registered_ = true;
  for (const PoolTemplate& t : templates) slots_.push_back({t, {}});
  for (Slot& s : slots_)
    for (int i = 0; i < s.templ.preload; ++i) MakeIdle(s);
}

void PoolSettings::OnDestroy() {
  if (registered_)
    Engine::Current().GetService<ObjectPoolService>().Unregister(registeredName_, *this);
  registered_ = false;
}

// Made inactive inside a build, so its behaviours first wake when it is first spawned.
GameObject& PoolSettings::MakeIdle(Slot& slot) {
  Engine& e = Engine::Current();
  e.BeginBuild();
  GameObject& go =
      Instantiate(slot.templ.prefab, transform().position(), Quaternion::identity(), &transform());
  go.SetActive(false);
  e.EndBuild();
  // Appended last, which Spawn relies on when it takes items.back() as the new instance.
  slot.items.push_back({Ref<GameObject>(&go), false, -1});
  return go;
}

PoolSettings::Slot* PoolSettings::FindSlot(const std::string& templateName) {
  // With two templates of the same prefab name, the first one added is found.
  for (Slot& s : slots_)
    if (s.templ.prefab.name == templateName) return &s;
  return nullptr;
}

const PoolSettings::Slot* PoolSettings::FindSlot(const std::string& templateName) const {
  return const_cast<PoolSettings*>(this)->FindSlot(templateName);
}

PoolSettings::Item* PoolSettings::FindItem(const GameObject& object, Slot** slot) {
  for (Slot& s : slots_)
    for (Item& i : s.items)
      if (i.object.get() == &object) {
        if (slot) *slot = &s;
        return &i;
      }
  return nullptr;
}

// Instances the game destroyed itself are forgotten.
void PoolSettings::Prune() {
  for (Slot& s : slots_) std::erase_if(s.items, [](const Item& i) { return !i.object; });
}

GameObject* PoolSettings::Spawn(const std::string& templateName, Vector3 position,
                                Quaternion rotation, Transform* parent) {
  if (!registered_) {
    Debug::LogError("ObjectPool: the pool on " + gameObject().name + " is not registered");
    return nullptr;
  }
  Slot* slot = FindSlot(templateName);
  if (!slot) {
    Debug::LogError("ObjectPool " + registeredName_ + ": no template named '" + templateName + "'");
    return nullptr;
  }
  // Pruned before an item is picked, because erasing shifts the items and would invalidate a
  // pointer to one.
  Prune();
  Item* item = nullptr;
  for (Item& i : slot->items)
    if (!i.spawned) {
      item = &i;
      break;
    }
  if (!item) {
    MakeIdle(*slot);
    item = &slot->items.back();
  }
  GameObject& go = *item->object;
  // The item is filled in before SetActive: an OnEnable that spawns from this pool must not get
  // the same instance, and may move the items, so the pointer is not used after that call.
  item->spawned = true;
  // With despawnAfter 2, a spawn at time 10 is due at 12; with 0 it stores -1, which Update skips.
  item->despawnAt = slot->templ.despawnAfter > 0 ? Time::time() + slot->templ.despawnAfter : -1;
  if (item->despawnAt >= 0) DueAt(item->despawnAt);
  // Parent and pose are set while the object is inactive, so OnEnable already sees them.
  go.transform().SetParent(parent ? parent : &transform(), false);
  go.transform().SetPositionAndRotation(position, rotation);
  Ref<GameObject> keep(&go);
  go.SetActive(true);
  if (!keep) return nullptr;  // its own OnEnable destroyed it
  // Effects restart on every spawn, not only on their first.
  for (ParticleSystem* ps : go.GetComponentsInChildren<ParticleSystem>())
    if (ps->playOnAwake) {
      ps->Stop(true);
      ps->Play();
    }
  return &go;
}

bool PoolSettings::Despawn(GameObject& object, float delay) {
  Item* item = FindItem(object);
  if (!item || !item->spawned) {
    Debug::LogError("ObjectPool " + registeredName_ + ": " + object.name +
                    " is not a spawned instance of this pool");
    return false;
  }
  // A delayed call replaces any pending time. If an instance due at 12 gets a delay of 5 at time
  // 11, it is due at 16; dueAt_ may stay at 12, and the scan then finds nothing due and marks 16.
  if (delay > 0) {
    item->despawnAt = Time::time() + delay;
    DueAt(item->despawnAt);
    return true;
  }
  TakeBack(*item);
  return true;
}

void PoolSettings::TakeBack(Item& item) {
  // Copied first: OnDisable handlers may spawn from this pool and move the items.
  Ref<GameObject> go = item.object;
  item.spawned = false;
  item.despawnAt = -1;
  if (!go) return;
  go->SetActive(false);
  // Tested again, since an OnDisable handler may have destroyed the object.
  if (go) go->transform().SetParent(&transform(), false);
}

void PoolSettings::Update() {
  double now = Time::time();
  // The small tolerance lets rounding in the time sums not hold a despawn back for another frame.
  if (now + 1e-6 < dueAt_) return;
  // Taking one back may spawn another, which marks its own time.
  dueAt_ = std::numeric_limits<double>::infinity();
  // Walked by index, because a spawn during TakeBack can reallocate the items and break iterators.
  for (size_t s = 0; s < slots_.size(); ++s)
    for (size_t i = 0; i < slots_[s].items.size(); ++i) {
      Item& item = slots_[s].items[i];
      if (!item.spawned || item.despawnAt < 0) continue;
      if (now + 1e-6 >= item.despawnAt)
        TakeBack(item);
      else
        DueAt(item.despawnAt);
    }
}

bool PoolSettings::IsSpawned(const GameObject& object) const {
  auto* item = const_cast<PoolSettings*>(this)->FindItem(object);
  return item && item->spawned;
}

int PoolSettings::CountSpawned(const std::string& templateName) const {
  const Slot* s = FindSlot(templateName);
  if (!s) return 0;
  // Destroyed instances stay in the list until the next Spawn prunes them, so the reference is
  // tested too.
  return static_cast<int>(std::count_if(s->items.begin(), s->items.end(),
                                        [](const Item& i) { return i.object && i.spawned; }));
}

int PoolSettings::CountIdle(const std::string& templateName) const {
  const Slot* s = FindSlot(templateName);
  if (!s) return 0;
  return static_cast<int>(std::count_if(s->items.begin(), s->items.end(),
                                        [](const Item& i) { return i.object && !i.spawned; }));
}

int PoolSettings::CountTotal(const std::string& templateName) const {
  return CountSpawned(templateName) + CountIdle(templateName);
}

// ---- registry ----

bool ObjectPoolService::Register(const std::string& name, PoolSettings& pool) {
  auto it = pools_.find(name);
  // A name is refused only while another live pool holds it; an entry whose pool is gone is
  // overwritten.
  if (it != pools_.end() && it->second && it->second.get() != &pool) return false;
  pools_[name] = Ref<PoolSettings>(&pool);
  return true;
}

void ObjectPoolService::Unregister(const std::string& name, const PoolSettings& pool) {
  auto it = pools_.find(name);
  // The pool is compared so that it cannot remove an entry that now belongs to another one.
  if (it != pools_.end() && (!it->second || it->second.get() == &pool)) pools_.erase(it);
}

PoolSettings* ObjectPoolService::Find(const std::string& name) const {
  auto it = pools_.find(name);
  return it == pools_.end() ? nullptr : it->second.get();
}

// ---- handle ----

bool ObjectPool::Exists(const std::string& name) {
  return Engine::Current().GetService<ObjectPoolService>().Find(name) != nullptr;
}

PoolSettings& ObjectPool::Create(const std::string& name) {
  GameObject& go = GameObject::Create(name);
  auto& pool = go.AddComponent<PoolSettings>();
  // The object has the same name, so Awake registers the same name even if it runs before this
  // assignment.
  pool.poolName = name;
  return pool;
}

PoolSettings* ObjectPool::settings() const {
  return Engine::Current().GetService<ObjectPoolService>().Find(name_);
}

PoolSettings* ObjectPool::Lookup() const {
  PoolSettings* p = settings();
  if (!p) Debug::LogError("ObjectPool: no pool named '" + name_ + "'");
  return p;
}

GameObject* ObjectPool::Spawn(const std::string& templateName, Vector3 position,
                              Quaternion rotation, Transform* parent) const {
  PoolSettings* p = Lookup();
  return p ? p->Spawn(templateName, position, rotation, parent) : nullptr;
}

bool ObjectPool::Despawn(GameObject* object, float delay) const {
  // A null object returns false without an error, before the pool is looked up.
  if (!object) return false;
  PoolSettings* p = Lookup();
  return p && p->Despawn(*object, delay);
}

}  // namespace engine
