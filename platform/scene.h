// Scene objects: game objects, their transforms and components, and checked references.
//
// Order of the callbacks within one frame (Engine::Frame):
//   1. input: key and button edges, scripted events, UI clicks
//   2. Start of every behaviour that has not started (and again before Update, for objects
//      created during the fixed steps)
//   3. fixed steps of 0.02 s on scaled time: FixedUpdate, the physics step, then the
//      collision and trigger callbacks
//   4. before-update systems (waking resting behaviours), then Update
//   5. after-update systems (tweens), due Invoke timers, then resumed routines
//   6. LateUpdate, then late systems (camera shake)
//   7. draw
//   8. deferred destruction (Destroy, also delayed), then a pending scene activation
// Awake and OnEnable run when a component is added to an active object, or, for objects
// built by a scene or template builder, once the builder has finished (so they see the
// fields it set), object by object.
#pragma once

#include <any>
#include <cassert>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include "platform/math.h"

namespace engine {

class Engine;
class GameObject;
class Transform;
class Component;
class Behaviour;
class Routine;
class Coroutine;
struct Collision;
class Collider;

struct Liveness {
  bool alive = true;
};

// Base of everything that lives in a scene: it knows when it has been destroyed.
class Object {
 public:
  Object();
  virtual ~Object();
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  std::shared_ptr<const Liveness> liveness() const { return life_; }
  bool alive() const { return life_->alive; }
  uint64_t instanceId() const { return id_; }

 private:
  friend class Engine;
  std::shared_ptr<Liveness> life_;
  uint64_t id_;
};

// A weak, checked reference to a scene object: it reads as null once the object is
// destroyed, and never as whatever took its memory.
template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* p) : ptr_(p), live_(p ? p->liveness() : nullptr) {}
  Ref(T& r) : Ref(&r) {}
  template <class U>
    requires std::is_convertible_v<U*, T*>
  Ref(const Ref<U>& o) : Ref(o.get()) {}

  T* get() const { return live_ && live_->alive ? ptr_ : nullptr; }
  T* operator->() const {
    T* p = get();
    if (!p) {
      std::fprintf(stderr, "fatal: use of a destroyed or missing object through a Ref\n");
      std::abort();
    }
    return p;
  }
  T& operator*() const { return *operator->(); }
  explicit operator bool() const { return get() != nullptr; }
  bool operator==(const Ref& o) const { return get() == o.get(); }
  bool operator==(std::nullptr_t) const { return get() == nullptr; }
  bool operator==(const T* p) const { return get() == p; }
  template <class U>
  Ref<U> As() const {
    return Ref<U>(dynamic_cast<U*>(get()));
  }
  void reset() {
    ptr_ = nullptr;
    live_.reset();
  }

 private:
  T* ptr_ = nullptr;
  std::shared_ptr<const Liveness> live_;
};

enum class SendMessageOptions { RequireReceiver, DontRequireReceiver };
enum class Space { World, Self };

class Component : public Object {
 public:
  GameObject& gameObject() const { return *owner_; }
  inline Transform& transform() const;  // defined below GameObject
  const std::string& name() const;
  const std::string& tag() const;
  bool CompareTag(const std::string& tag) const;

  template <class T>
  T* GetComponent() const;
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const;
  template <class T>
  T* GetComponentInParent() const;
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;

 protected:
  GameObject* owner_ = nullptr;

 private:
  friend class GameObject;
  friend class Engine;
  friend class Behaviour;
  bool destroyPending_ = false;
  // Itself when it is a behaviour: asked of every component each time an object turns on or
  // off, which a cast would answer slowly.
  Behaviour* behaviour_ = nullptr;
};

using MessageHandler = std::function<void(const std::any&)>;

// A component with the lifecycle callbacks.
class Behaviour : public Component {
 public:
  Behaviour() { behaviour_ = this; }
  bool enabled() const { return enabled_; }
  void SetEnabled(bool on);
  bool isActiveAndEnabled() const;

  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  // The empty defaults note that they ran, so the engine stops calling them.
  virtual void FixedUpdate() { defaultCallbacks_ |= kFixedUpdateCallback; }
  virtual void Update() { defaultCallbacks_ |= kUpdateCallback; }
  virtual void LateUpdate() { defaultCallbacks_ |= kLateUpdateCallback; }
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  virtual void OnCollisionEnter(const Collision&) {}
  virtual void OnCollisionStay(const Collision&) {}
  virtual void OnCollisionExit(const Collision&) {}
  virtual void OnTriggerEnter(Collider&) {}
  virtual void OnTriggerStay(Collider&) {}
  virtual void OnTriggerExit(Collider&) {}
  virtual void OnApplicationPause(bool) {}
  virtual void OnApplicationFocus(bool) {}
  virtual void OnApplicationQuit() {}

  // Named messages: what SendMessage, BroadcastMessage and Invoke call.
  void OnMessage(const std::string& name, std::function<void()> handler);
  void OnMessage(const std::string& name, MessageHandler handler);
  bool HasMessage(const std::string& name) const;
  // Calls this behaviour's handler; false when it has none.
  bool ReceiveMessage(const std::string& name, const std::any& arg);

  void SendMessage(const std::string& name, const std::any& arg = {},
                   SendMessageOptions options = SendMessageOptions::RequireReceiver);
  void BroadcastMessage(const std::string& name, const std::any& arg = {},
                        SendMessageOptions options = SendMessageOptions::RequireReceiver);

  // Timers by message name, on scaled time.
  void Invoke(const std::string& name, float delay);
  void InvokeRepeating(const std::string& name, float delay, float rate);
  void CancelInvoke();
  void CancelInvoke(const std::string& name);
  bool IsInvoking() const;
  bool IsInvoking(const std::string& name) const;

  // Routines run until their first wait at once, then resume between frames.
  Coroutine StartCoroutine(Routine routine);
  void StopCoroutine(const Coroutine& routine);
  void StopAllCoroutines();

 protected:
  // While its Update has nothing to do (a sound not playing) a behaviour can leave the
  // frame's walk; woken, it rejoins at its place in the order. It must rest only while its
  // Update would change nothing.
  void RestUpdate(bool resting);
  // Its Update only changes what is seen: it is left out while nothing draws (until it is
  // asked back with false).
  void UpdateOnlyWhileDrawing(bool only = true);

 private:
  friend class Engine;
  friend class GameObject;
  enum : uint8_t { kRestIdle = 1, kRestUndrawn = 2 };
  void SetUpdateRest(uint8_t bits);
  uint8_t updateRest_ = 0;
  bool enabled_ = true;
  bool awoken_ = false;
  bool started_ = false;
  bool onEnableCalled_ = false;  // OnEnable ran and OnDisable has not
  enum : uint8_t {
    kUpdateCallback = 1,
    kLateUpdateCallback = 2,
    kFixedUpdateCallback = 4,
  };
  uint8_t defaultCallbacks_ = 0;  // per-frame callbacks this type leaves to the default
  uint64_t order_ = 0;            // when it joined the engine: the order callbacks run in
  std::unordered_map<std::string, MessageHandler> messages_;
};
using MonoBehaviour = Behaviour;

class Transform : public Component {
 public:
  Vector3 localPosition() const { return localPosition_; }
  void SetLocalPosition(Vector3 p) { localPosition_ = p; Touch(); }
  Quaternion localRotation() const { return localRotation_; }
  void SetLocalRotation(Quaternion q) { localRotation_ = q.normalized(); Touch(); }
  Vector3 localScale() const { return localScale_; }
  void SetLocalScale(Vector3 s) { localScale_ = s; Touch(); }
  Vector3 localEulerAngles() const { return localRotation_.eulerAngles(); }
  void SetLocalEulerAngles(Vector3 e) { SetLocalRotation(Quaternion::Euler(e)); }

  // Read far more often than moved: the kept answer is returned without a call.
  Vector3 position() const { return positionKnown_ ? position_ : WorkOutPosition(); }
  void SetPosition(Vector3 p);
  Quaternion rotation() const;
  void SetRotation(Quaternion q);
  Vector3 eulerAngles() const { return rotation().eulerAngles(); }
  void SetEulerAngles(Vector3 e) { SetRotation(Quaternion::Euler(e)); }
  // As SetPosition then SetRotation, with one change noted instead of two.
  void SetPositionAndRotation(Vector3 p, Quaternion q);
  Vector3 lossyScale() const;

  Vector3 forward() const { return rotation() * Vector3::forward(); }
  Vector3 right() const { return rotation() * Vector3::right(); }
  Vector3 up() const { return rotation() * Vector3::up(); }
  void SetForward(Vector3 f) { SetRotation(Quaternion::LookRotation(f)); }

  Vector3 TransformPoint(Vector3 p) const;
  Vector3 InverseTransformPoint(Vector3 p) const;
  Vector3 TransformDirection(Vector3 d) const { return rotation() * d; }
  Vector3 InverseTransformDirection(Vector3 d) const { return Quaternion::Inverse(rotation()) * d; }

  void Translate(Vector3 delta, Space space = Space::Self);
  void Rotate(Vector3 eulerDegrees, Space space = Space::Self);
  void Rotate(Vector3 axis, float degrees, Space space = Space::Self);
  void LookAt(Vector3 target, Vector3 up = Vector3::up());
  void LookAt(const Transform& target) { LookAt(target.position()); }

  Transform* parent() const { return parent_; }
  void SetParent(Transform* parent, bool worldPositionStays = true);
  Transform& root();
  int childCount() const { return static_cast<int>(children_.size()); }
  Transform* GetChild(int index) const;
  const std::vector<Transform*>& children() const { return children_; }
  // A direct child by name, or a path of names separated by '/'.
  Transform* Find(const std::string& path) const;
  bool IsChildOf(const Transform& other) const;
  int GetSiblingIndex() const;
  void SetSiblingIndex(int index);
  void SetAsFirstSibling() { SetSiblingIndex(0); }
  void SetAsLastSibling();

  // Rises on every change of this transform's local pose; physics uses it to notice moves.
  uint64_t version() const { return version_; }
  // Rises on every change of the local pose or parent of a transform that carries a
  // collider or has one below it; a query that finds it unchanged knows no collider has moved
  // since it last looked. Compared, never read as a count.
  static uint64_t poseEpoch() { return poseEpoch_; }
  // For a transform that carries a collider or has one below: rises whenever it or any
  // transform above it moves or changes parent, so the physics world can tell a collider that
  // moved from one that did not without walking its parents.
  uint64_t poseStamp() const { return poseStamp_; }

 private:
  friend class GameObject;
  friend class Engine;
  friend class PhysicsWorld;
  void Touch() {
    ++version_;
    if (positionKnown_) ForgetPositions();
    if (collidersBelow_ > 0) StampBelow(++poseEpoch_);
  }
  void StampBelow(uint64_t stamp);
  Vector3 WorkOutPosition() const;
  // Drops the kept world position here and below. A transform keeps one only while its parent
  // keeps one too, so a transform that has none has none below it either.
  void ForgetPositions();
  // Counts the world's colliders on this transform and below (kept by the physics world
  // and by SetParent).
  void AddCollidersBelow(int delta);
  inline static uint64_t poseEpoch_ = 0;
  int collidersBelow_ = 0;
  // The children with colliders on or below them: a car's body moves every step, and most of
  // its parts (wheels, lamps, trim) have none, so stamping visits only the few that do.
  std::vector<Transform*> colliderChildren_;
  // Set when a child keeps its world position, cleared when they are all dropped: a moving
  // body whose parts nobody read skips walking them.
  mutable bool childPositionKnown_ = false;
  Vector3 localPosition_;
  Quaternion localRotation_;
  Vector3 localScale_ = Vector3::one();
  Transform* parent_ = nullptr;
  std::vector<Transform*> children_;
  uint64_t version_ = 0;
  uint64_t poseStamp_ = 0;
  // position() as last worked out through the parents, the same arithmetic each time, so
  // reading it back gives exactly what walking them again would.
  mutable Vector3 position_;
  mutable bool positionKnown_ = false;
};

class GameObject : public Object {
 public:
  std::string name;
  std::string tag = "Untagged";
  int layer = 0;

  // A new, active object at the scene root of the running engine.
  static GameObject& Create(const std::string& name = "GameObject");
  // The first active object with this name (or path "a/b"), else null.
  static GameObject* Find(const std::string& name);
  static GameObject* FindWithTag(const std::string& tag);
  static std::vector<GameObject*> FindGameObjectsWithTag(const std::string& tag);

  Transform& transform() const { return *transform_; }
  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const { return activeInHierarchy_; }
  void SetActive(bool active);
  bool CompareTag(const std::string& t) const { return tag == t; }
  bool dontDestroyOnLoad() const { return dontDestroyOnLoad_; }

  template <class T, class... Args>
  T& AddComponent(Args&&... args) {
    auto c = std::make_unique<T>(std::forward<Args>(args)...);
    T& ref = *c;
    Attach(std::move(c));
    return ref;
  }
  template <class T>
  T* GetComponent() const {
    for (auto& c : components_)
      if (!c->destroyPending_)
        if (auto* t = dynamic_cast<T*>(c.get())) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> GetComponents() const {
    std::vector<T*> out;
    for (auto& c : components_)
      if (!c->destroyPending_)
        if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    return out;
  }
  // Every live behaviour in order, with no list made and no cast: the window walks them all
  // each frame.
  template <class F>
  void ForEachBehaviour(F&& visit) const {
    for (auto& c : components_)
      if (!c->destroyPending_ && c->behaviour_) visit(*c->behaviour_);
  }
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const {
    if (!includeInactive && !activeInHierarchy_) return nullptr;
    if (auto* t = GetComponent<T>()) return t;
    for (Transform* child : transform_->children_)
      if (auto* t = child->gameObject().GetComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
    std::vector<T*> out;
    CollectInChildren<T>(out, includeInactive);
    return out;
  }
  template <class T>
  T* GetComponentInParent() const {
    for (const Transform* t = transform_; t; t = t->parent_)
      if (auto* c = t->gameObject().GetComponent<T>()) return c;
    return nullptr;
  }
  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

  // Calls the named handler of every behaviour on this object (active objects only).
  void SendMessage(const std::string& name, const std::any& arg = {},
                   SendMessageOptions options = SendMessageOptions::RequireReceiver);
  // The same on this object and all its active descendants.
  void BroadcastMessage(const std::string& name, const std::any& arg = {},
                        SendMessageOptions options = SendMessageOptions::RequireReceiver);
  void SendMessageUpwards(const std::string& name, const std::any& arg = {},
                          SendMessageOptions options = SendMessageOptions::RequireReceiver);

  ~GameObject() override;

 private:
  friend class Engine;
  friend class Transform;
  friend class Component;
  friend void DontDestroyOnLoad(GameObject&);
  GameObject();
  void Attach(std::unique_ptr<Component> c);
  int DeliverMessage(const std::string& name, const std::any& arg);
  int DeliverBroadcast(const std::string& name, const std::any& arg);
  void RefreshActiveInHierarchy(bool parentActive);
  template <class T>
  void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy_) return;
    for (auto* c : GetComponents<T>()) out.push_back(c);
    for (Transform* child : transform_->children_)
      child->gameObject().CollectInChildren<T>(out, includeInactive);
  }

  Transform* transform_ = nullptr;
  std::vector<std::unique_ptr<Component>> components_;
  bool activeSelf_ = true;
  bool activeInHierarchy_ = true;
  bool dontDestroyOnLoad_ = false;
  bool destroyPending_ = false;
  size_t slot_ = 0;
};

Transform& Component::transform() const {
  return owner_->transform();
}

template <class T>
T* Component::GetComponent() const {
  return owner_->GetComponent<T>();
}
template <class T>
T* Component::GetComponentInChildren(bool includeInactive) const {
  return owner_->GetComponentInChildren<T>(includeInactive);
}
template <class T>
T* Component::GetComponentInParent() const {
  return owner_->GetComponentInParent<T>();
}
template <class T>
std::vector<T*> Component::GetComponentsInChildren(bool includeInactive) const {
  return owner_->GetComponentsInChildren<T>(includeInactive);
}

// A template ("prefab"): a builder that fills a fresh root object.
struct Prefab {
  std::string name;
  std::function<void(GameObject& root)> build;
  explicit operator bool() const { return static_cast<bool>(build); }
};

GameObject& Instantiate(const Prefab& prefab, Vector3 position = Vector3::zero(),
                        Quaternion rotation = Quaternion::identity(), Transform* parent = nullptr);
// Destroys at the end of the frame, or once `delay` seconds of scaled time have passed.
void Destroy(GameObject* object, float delay = 0.0f);
void Destroy(Component* component, float delay = 0.0f);
inline void Destroy(GameObject& object, float delay = 0.0f) { Destroy(&object, delay); }
// Keeps the object's root alive across scene loads.
void DontDestroyOnLoad(GameObject& object);
// Shows or hides an object held by reference; nothing once it is gone.
inline void SetActive(const Ref<GameObject>& object, bool on) {
  if (object) object->SetActive(on);
}

template <class T>
T* FindObjectOfType(bool includeInactive = false);
template <class T>
std::vector<T*> FindObjectsOfType(bool includeInactive = false);

}  // namespace engine
