/*
 * Implements the scene tree: world poses worked out from local ones through the parents, active
 * state passed down to children, and named messages delivered to behaviours. Timers, routines,
 * object lookup, creation and destruction are handed to the current Engine, so those calls need
 * one running. Pose changes end in Transform::Touch, which drops kept world positions and, where
 * colliders are involved, stamps the new pose for physics. Active changes go through
 * RefreshActiveInHierarchy, which tells the engine before it visits the children.
 */
#include "platform/scene.h"

#include <algorithm>
#include <atomic>

#include "platform/engine.h"
#include "platform/log.h"

namespace engine {

namespace {
// Atomic, so objects constructed on different threads cannot draw the same id; counting starts at
// 1, which leaves 0 unused.
std::atomic<uint64_t> nextInstanceId{1};
}

Object::Object() : life_(std::make_shared<Liveness>()), id_(nextInstanceId++) {}
// The Liveness block is shared with the Refs and outlives the object, which is how they can still
// ask. This base destructor runs last, so a Ref still reads as alive while derived destructors
// run.
Object::~Object() { life_->alive = false; }

// ---- Component ----

const std::string& Component::name() const { return owner_->name; }
const std::string& Component::tag() const { return owner_->tag; }
bool Component::CompareTag(const std::string& t) const { return owner_->tag == t; }

// ---- Behaviour ----

void Behaviour::SetEnabled(bool on) {
  if (enabled_ == on) return;
  enabled_ = on;
  // The flag is stored even when nothing is announced: on an inactive object only the stored value
  // changes, and the engine hears of it only when the object is active in the hierarchy.
  if (!owner_ || !owner_->activeInHierarchy()) return;
  if (on) Engine::Current().OnBehaviourEnabled(*this);
  else Engine::Current().OnBehaviourDisabled(*this);
}

void Behaviour::RestUpdate(bool resting) {
  // The two rest reasons are separate bits, so clearing one keeps the other: a behaviour with both
  // (1 | 2 = 3) that is woken here goes to 2 and still rests while nothing draws.
  SetUpdateRest(resting ? updateRest_ | kRestIdle : updateRest_ & ~kRestIdle);
}

void Behaviour::UpdateOnlyWhileDrawing(bool only) {
  SetUpdateRest(only ? updateRest_ | kRestUndrawn : updateRest_ & ~kRestUndrawn);
}

void Behaviour::SetUpdateRest(uint8_t bits) {
  if (bits == updateRest_) return;
  updateRest_ = bits;
  // Before it joins the engine there is no list to change: joining reads the flags.
  if (order_ != 0 && Engine::HasCurrent()) Engine::Current().OnUpdateRestChanged(*this);
}

bool Behaviour::isActiveAndEnabled() const {
  return enabled_ && owner_ && owner_->activeInHierarchy();
}

void Behaviour::OnMessage(const std::string& name, std::function<void()> handler) {
  // Wraps a handler without parameters so both overloads share one map; the argument sent is
  // dropped. Registering a name again replaces its earlier handler, whichever overload set it.
  messages_[name] = [h = std::move(handler)](const std::any&) { h(); };
}

void Behaviour::OnMessage(const std::string& name, MessageHandler handler) {
  messages_[name] = std::move(handler);
}

bool Behaviour::HasMessage(const std::string& name) const { return messages_.count(name) != 0; }

bool Behaviour::ReceiveMessage(const std::string& name, const std::any& arg) {
  auto it = messages_.find(name);
  if (it == messages_.end()) return false;
  // Calling through the map entry would destroy the running function if the handler registered its
  // own name again, so a copy is called.
  auto handler = it->second;  // the handler may replace itself
  handler(arg);
  return true;
}

void Behaviour::SendMessage(const std::string& name, const std::any& arg, SendMessageOptions o) {
  gameObject().SendMessage(name, arg, o);
}

void Behaviour::BroadcastMessage(const std::string& name, const std::any& arg,
                                 SendMessageOptions o) {
  gameObject().BroadcastMessage(name, arg, o);
}

void Behaviour::Invoke(const std::string& name, float delay) {
  // The negative rate marks a single shot. It cannot clash with a repeating timer, because
  // InvokeRepeating refuses rates of zero or below.
  Engine::Current().AddTimer(*this, name, delay, -1.0f);
}

void Behaviour::InvokeRepeating(const std::string& name, float delay, float rate) {
  if (rate <= 0.0f) {
    Debug::LogError("InvokeRepeating " + name + ": the rate must be above zero");
    return;
  }
  Engine::Current().AddTimer(*this, name, delay, rate);
}

void Behaviour::CancelInvoke() { Engine::Current().CancelTimers(*this, nullptr); }
void Behaviour::CancelInvoke(const std::string& name) { Engine::Current().CancelTimers(*this, &name); }
bool Behaviour::IsInvoking() const { return Engine::Current().HasTimer(*this, nullptr); }
bool Behaviour::IsInvoking(const std::string& name) const {
  return Engine::Current().HasTimer(*this, &name);
}

Coroutine Behaviour::StartCoroutine(Routine routine) {
  return Engine::Current().routines().Start(*this, std::move(routine));
}
void Behaviour::StopCoroutine(const Coroutine& routine) { Engine::Current().routines().Stop(routine); }
void Behaviour::StopAllCoroutines() { Engine::Current().routines().StopAll(this); }

// ---- Transform ----

Vector3 Transform::WorkOutPosition() const {
  if (parent_) {
    // Asking for the parent's position makes it keep one. ForgetPositions relies on that: it stops
    // at a transform with no kept position, so a child keeping one under such a parent would go
    // stale when the parent moved.
    parent_->position();  // kept above first, so a move up there reaches this one
    position_ = parent_->TransformPoint(localPosition_);
    // Tells the parent that it has a child to visit when positions are dropped; without it
    // ForgetPositions would skip the children.
    parent_->childPositionKnown_ = true;
  } else {
    position_ = localPosition_;
  }
  positionKnown_ = true;
  return position_;
}

void Transform::SetPosition(Vector3 p) {
  SetLocalPosition(parent_ ? parent_->InverseTransformPoint(p) : p);
}

Quaternion Transform::rotation() const {
  return parent_ ? parent_->rotation() * localRotation_ : localRotation_;
}

void Transform::SetRotation(Quaternion q) {
  // World rotation is parent * local, so the local one is the inverse of the parent's rotation
  // times q. The order matters, as quaternion products do not commute.
  SetLocalRotation(parent_ ? Quaternion::Inverse(parent_->rotation()) * q : q);
}

void Transform::SetPositionAndRotation(Vector3 p, Quaternion q) {
  // Both fields are written directly and followed by one Touch, so version() rises by one. The
  // order of the two is free: neither conversion reads this transform's own local pose, only the
  // parent's.
  localPosition_ = parent_ ? parent_->InverseTransformPoint(p) : p;
  localRotation_ = (parent_ ? Quaternion::Inverse(parent_->rotation()) * q : q).normalized();
  Touch();
}

Vector3 Transform::lossyScale() const {
  // Multiplies scales axis by axis and ignores rotation: a parent of (2,1,1) over a local (3,1,1)
  // gives (6,1,1), even if the child is turned.
  return parent_ ? Vector3::Scale(parent_->lossyScale(), localScale_) : localScale_;
}

Vector3 Transform::TransformPoint(Vector3 p) const {
  // Scale first, then rotation, then offset, and on up through the parents. With local position
  // (1,0,0), scale 2 and no rotation, the point (3,0,0) becomes (7,0,0) in the parent's space.
  Vector3 local = localPosition_ + localRotation_ * Vector3::Scale(localScale_, p);
  return parent_ ? parent_->TransformPoint(local) : local;
}

Vector3 Transform::InverseTransformPoint(Vector3 p) const {
  // Undoes TransformPoint from the root down: the parents' part comes off first, then offset,
  // rotation and scale. In the example there, (7,0,0) goes back to (7-1)/2 = 3 on x.
  Vector3 inParent = parent_ ? parent_->InverseTransformPoint(p) : p;
  Vector3 v = Quaternion::Inverse(localRotation_) * (inParent - localPosition_);
  // An axis with scale zero has no inverse; it yields 0 rather than an infinity or NaN that would
  // spread into local positions.
  auto safe = [](float a, float s) { return s != 0.0f ? a / s : 0.0f; };
  return {safe(v.x, localScale_.x), safe(v.y, localScale_.y), safe(v.z, localScale_.z)};
}

void Transform::Translate(Vector3 delta, Space space) {
  // Space::Self turns the delta by the rotation but does not scale it, so a step of 1 stays 1
  // world unit long on a scaled object.
  SetPosition(position() + (space == Space::Self ? TransformDirection(delta) : delta));
}

void Transform::Rotate(Vector3 euler, Space space) {
  Quaternion q = Quaternion::Euler(euler);
  // Multiplying on the right turns about the object's own axes, on the left about the world's.
  if (space == Space::Self) SetLocalRotation(localRotation_ * q);
  else SetRotation(q * rotation());
}

void Transform::Rotate(Vector3 axis, float degrees, Space space) {
  if (space == Space::Self) SetLocalRotation(localRotation_ * Quaternion::AngleAxis(degrees, axis));
  else SetRotation(Quaternion::AngleAxis(degrees, axis) * rotation());
}

void Transform::LookAt(Vector3 target, Vector3 up) {
  Vector3 d = target - position();
  // Closer than about 1e-6 units there is no usable direction, so the rotation is left as it is.
  if (d.sqrMagnitude() > 1e-12f) SetRotation(Quaternion::LookRotation(d, up));
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
  if (parent == parent_) return;
  // The walk starts at the new parent itself, so parenting a transform to itself is refused too. A
  // cycle would make every loop that climbs parent_ endless.
  for (Transform* p = parent; p; p = p->parent_)
    if (p == this) {
      Debug::LogError("Cannot make " + name() + " a child of its own descendant");
      return;
    }
  // The world pose is read before any link changes, since it depends on the old parents.
  Vector3 wp = position();
  Quaternion wr = rotation();
  Vector3 ws = lossyScale();
  int colliders = collidersBelow_;
  if (parent_) {
    // Takes the colliders off the old ancestors while the link still stands. AddCollidersBelow
    // starts at the parent, so this transform's own entry in colliderChildren_ has to be removed
    // by hand, and added by hand under the new parent.
    parent_->AddCollidersBelow(-colliders);
    std::erase(parent_->children_, this);
    if (colliders > 0) std::erase(parent_->colliderChildren_, this);
  }
  parent_ = parent;
  if (parent_) {
    parent_->children_.push_back(this);
    if (colliders > 0) parent_->colliderChildren_.push_back(this);
    parent_->AddCollidersBelow(colliders);
  }
  // Moving a collider counts as a change of the place it left as well.
  if (colliders > 0) ++poseEpoch_;
  if (worldPositionStays) {
    SetPosition(wp);
    SetRotation(wr);
    if (parent_) {
      Vector3 ps = parent_->lossyScale();
      // Picks the local scale that multiplies back to the old world scale: a world scale of 6
      // under a parent of 2 gives 3. Under a parent scale of zero nothing can restore it, so the
      // old world value is kept as the local one.
      auto safe = [](float a, float s) { return s != 0.0f ? a / s : a; };
      localScale_ = {safe(ws.x, ps.x), safe(ws.y, ps.y), safe(ws.z, ps.z)};
    } else {
      localScale_ = ws;
    }
  }
  // Needed in both cases: it drops the position kept under the old parent and covers the scale,
  // which was written without SetLocalScale.
  Touch();
  // Moving under an inactive parent turns the object off, and moving out can turn it on. The scene
  // root counts as active.
  gameObject().RefreshActiveInHierarchy(parent_ ? parent_->gameObject().activeInHierarchy() : true);
}

void Transform::AddCollidersBelow(int delta) {
  if (delta == 0) return;
  for (Transform* t = this; t; t = t->parent_) {
    const bool had = t->collidersBelow_ > 0;
    t->collidersBelow_ += delta;
    const bool has = t->collidersBelow_ > 0;
    // A parent lists a child once, however many colliders it has, so the list changes only when
    // the count crosses zero: 0 to 2 adds the entry, 2 to 1 leaves it, 1 to 0 removes it.
    if (t->parent_ && had != has) {
      if (has) t->parent_->colliderChildren_.push_back(t);
      else std::erase(t->parent_->colliderChildren_, t);
    }
  }
}

void Transform::StampBelow(uint64_t stamp) {
  poseStamp_ = stamp;
  // Transforms without colliders on or below them are not visited, so their stamps go stale and
  // mean nothing until they carry one.
  for (Transform* child : colliderChildren_) child->StampBelow(stamp);
}

void Transform::ForgetPositions() {
  positionKnown_ = false;
  if (!childPositionKnown_) return;
  // Cleared before the descent; a child that works out its position again sets it anew.
  childPositionKnown_ = false;
  for (Transform* child : children_)
    if (child->positionKnown_) child->ForgetPositions();
}

Transform& Transform::root() {
  Transform* t = this;
  while (t->parent_) t = t->parent_;
  return *t;
}

Transform* Transform::GetChild(int index) const {
  if (index < 0 || index >= childCount()) return nullptr;
  return children_[index];
}

Transform* Transform::Find(const std::string& path) const {
  auto slash = path.find('/');
  // Without a slash this takes the whole path, as substr accepts npos as the length.
  std::string head = path.substr(0, slash);
  for (Transform* c : children_) {
    if (c->name() != head) continue;
    if (slash == std::string::npos) return c;
    // Siblings may share a name: when the rest of the path is not found under this one, the loop
    // goes on to the next match.
    if (Transform* t = c->Find(path.substr(slash + 1))) return t;
  }
  return nullptr;
}

bool Transform::IsChildOf(const Transform& other) const {
  for (const Transform* t = this; t; t = t->parent_)
    if (t == &other) return true;
  return false;
}

int Transform::GetSiblingIndex() const {
  if (!parent_) return 0;
  auto& s = parent_->children_;
  return static_cast<int>(std::find(s.begin(), s.end(), this) - s.begin());
}

void Transform::SetSiblingIndex(int index) {
  if (!parent_) return;
  auto& s = parent_->children_;
  std::erase(s, this);
  // Clamped after the removal, so the size no longer counts this transform. With children A, B, C,
  // moving A to 5 clamps to 2 and gives B, C, A.
  index = std::clamp(index, 0, static_cast<int>(s.size()));
  s.insert(s.begin() + index, this);
}

void Transform::SetAsLastSibling() {
  if (parent_) SetSiblingIndex(static_cast<int>(parent_->children_.size()));
}

// ---- GameObject ----

GameObject::GameObject() = default;
GameObject::~GameObject() = default;

GameObject& GameObject::Create(const std::string& name) { return Engine::Current().CreateObject(name); }

GameObject* GameObject::Find(const std::string& name) {
  GameObject* found = nullptr;
  if (name.find('/') != std::string::npos) {
    std::string head = name.substr(0, name.find('/'));
    std::string rest = name.substr(name.find('/') + 1);
    Engine::Current().FindObject([&](GameObject& go) {
      // The first name of a path must belong to a root object. If its descendant is missing or
      // inactive, the search goes on to other roots with the same name.
      if (go.name != head || go.transform().parent()) return false;
      Transform* t = go.transform().Find(rest);
      if (!t || !t->gameObject().activeInHierarchy()) return false;
      found = &t->gameObject();
      return true;
    });
    return found;
  }
  return Engine::Current().FindObject(
      [&](GameObject& go) { return go.activeInHierarchy() && go.name == name; });
}

GameObject* GameObject::FindWithTag(const std::string& tag) {
  return Engine::Current().FindObject(
      [&](GameObject& go) { return go.activeInHierarchy() && go.tag == tag; });
}

std::vector<GameObject*> GameObject::FindGameObjectsWithTag(const std::string& tag) {
  std::vector<GameObject*> out;
  Engine::Current().ForEachObject([&](GameObject& go) {
    if (go.activeInHierarchy() && go.tag == tag) out.push_back(&go);
  });
  return out;
}

void GameObject::Attach(std::unique_ptr<Component> c) {
  c->owner_ = this;
  Component& ref = *c;
  // Owner and list entry are in place before the engine hears of the component, so callbacks run
  // from there can use gameObject() and GetComponent. The reference stays valid because moving the
  // pointer does not move the component.
  components_.push_back(std::move(c));
  Engine::Current().OnComponentAdded(ref);
}

void GameObject::SetActive(bool active) {
  if (activeSelf_ == active) return;
  // Only this object's own switch changes here; under an inactive parent it stays off in the
  // hierarchy until the parent turns on.
  activeSelf_ = active;
  RefreshActiveInHierarchy(transform_->parent() ? transform_->parent()->gameObject().activeInHierarchy()
                                                : true);
}

void GameObject::RefreshActiveInHierarchy(bool parentActive) {
  bool now = parentActive && activeSelf_;
  // An unchanged state ends the walk: the children's states depend on this one, so theirs cannot
  // have changed either.
  if (now == activeInHierarchy_) return;
  activeInHierarchy_ = now;
  if (now) Engine::Current().OnActivated(*this);
  else Engine::Current().OnDeactivated(*this);
  auto children = transform_->children();  // callbacks may reparent
  // Reads the member again rather than `now`, because a callback above may have switched this
  // object in the meantime.
  for (Transform* child : children) child->gameObject().RefreshActiveInHierarchy(activeInHierarchy_);
}

int GameObject::DeliverMessage(const std::string& name, const std::any& arg) {
  if (!activeInHierarchy_) return 0;
  int received = 0;
  // Handlers may add components: walk by index over the ones present now.
  size_t n = components_.size();
  // Held as Refs, so a behaviour destroyed by an earlier handler is skipped instead of called.
  // Disabled behaviours are called as well; only the object's active state is checked.
  std::vector<Ref<Behaviour>> targets;
  for (size_t i = 0; i < n; ++i)
    if (auto* b = components_[i]->behaviour_) targets.emplace_back(b);
  for (auto& t : targets)
    if (Behaviour* b = t.get()) received += b->ReceiveMessage(name, arg);
  return received;
}

int GameObject::DeliverBroadcast(const std::string& name, const std::any& arg) {
  if (!activeInHierarchy_) return 0;
  int received = DeliverMessage(name, arg);
  // Listed after this object's own handlers have run, so children they add are reached too. Refs
  // guard against children destroyed along the way, and an inactive child ends its branch by
  // returning 0.
  std::vector<Ref<Transform>> children(transform_->children().begin(), transform_->children().end());
  for (auto& c : children)
    if (Transform* t = c.get()) received += t->gameObject().DeliverBroadcast(name, arg);
  return received;
}

void GameObject::SendMessage(const std::string& n, const std::any& arg, SendMessageOptions o) {
  if (DeliverMessage(n, arg) == 0 && o == SendMessageOptions::RequireReceiver)
    Debug::LogError("SendMessage " + n + " has no receiver!");
}

void GameObject::BroadcastMessage(const std::string& n, const std::any& arg, SendMessageOptions o) {
  if (DeliverBroadcast(n, arg) == 0 && o == SendMessageOptions::RequireReceiver)
    Debug::LogError("BroadcastMessage " + n + " has no receiver!");
}

void GameObject::SendMessageUpwards(const std::string& n, const std::any& arg, SendMessageOptions o) {
  int received = 0;
  // Inactive objects on the way up receive nothing, but the climb continues past them.
  for (Transform* t = transform_; t; t = t->parent()) received += t->gameObject().DeliverMessage(n, arg);
  if (received == 0 && o == SendMessageOptions::RequireReceiver)
    Debug::LogError("SendMessage " + n + " has no receiver!");
}

// ---- free functions ----

GameObject& Instantiate(const Prefab& prefab, Vector3 position, Quaternion rotation, Transform* parent) {
  Engine& e = Engine::Current();
  // Holds back Awake and OnEnable until EndBuild, so they see the fields the builder sets.
  e.BeginBuild();
  GameObject& root = e.CreateObject(prefab.name + "(Clone)");
  // The local pose needs no preserving, as the world position and rotation are set next; both
  // arguments are in world space even with a parent. The builder then runs with the final pose in
  // place.
  if (parent) root.transform().SetParent(parent, false);
  root.transform().SetPosition(position);
  root.transform().SetRotation(rotation);
  if (prefab.build) prefab.build(root);
  else Debug::LogError("Instantiate: the template " + prefab.name + " has no builder");
  e.EndBuild();
  return root;
}

void Destroy(GameObject* object, float delay) {
  if (object) Engine::Current().Destroy(object, delay);
}

void Destroy(Component* component, float delay) {
  if (component) Engine::Current().Destroy(component, delay);
}

void DontDestroyOnLoad(GameObject& object) {
  // The mark goes on whichever object is the root at the time of the call, so a later change of
  // parent does not carry it along.
  object.transform().root().gameObject().dontDestroyOnLoad_ = true;
}

}  // namespace engine
