/*
 * Runs the game one frame at a time and decides when objects and behaviours come alive, get their
 * callbacks and die. Frame advances the clocks, then takes input, starts, fixed steps, updates,
 * timers, routines and drawing in a fixed order, and leaves deferred destruction and scene changes
 * to the end. A new behaviour gets Awake and OnEnable at once, or when the outermost build ends,
 * and its Start is queued for a later pass. Game code may add or destroy things from inside a
 * callback, so the loops walk by index or over moved-out batches, and dead entries stay as nulls
 * until Compact.
 */
#include "platform/engine.h"

#include <algorithm>
#include <cassert>

#include "platform/held_files.h"
#include "platform/log.h"
#include "platform/random.h"
#include "platform/ui_widgets.h"

namespace engine {

Engine* Engine::current_ = nullptr;

// ---- catalogue ----

void SceneCatalogue::Add(const std::string& name, std::function<void()> build) {
  entries_.push_back({name, std::move(build)});
}

// With duplicate names the first one added wins; a later one can be reached by its index only.
int SceneCatalogue::IndexOf(const std::string& name) const {
  for (size_t i = 0; i < entries_.size(); ++i)
    if (entries_[i].name == name) return static_cast<int>(i);
  return -1;
}

// The pointer leads into the vector, so a later Add may invalidate it. ActivateScene copies what
// it needs before running the builder.
const SceneEntry* SceneCatalogue::At(int index) const {
  if (index < 0 || index >= static_cast<int>(entries_.size())) return nullptr;
  return &entries_[index];
}

std::string SceneCatalogue::NamesJoined() const {
  std::string out;
  for (auto& e : entries_) out += (out.empty() ? "" : ", ") + e.name;
  return out;
}

// ---- engine ----

Engine::Engine(EngineOptions options) : options_(std::move(options)) {
  if (current_) {
    std::fprintf(stderr, "fatal: a second engine was created while one runs\n");
    std::abort();
  }
  // Set before the work below, so that a service made during construction can already call
  // Current().
  current_ = this;
  Random::InitState(options_.seed);
  Debug::ResetCounts();
  if (!options_.dataDirectory.empty()) {
    settings_.Open(options_.dataDirectory / "settings.json");
    if (const auto& held = settings_.held())
      GetService<HeldFiles>().Hold(settings_.file(), held->why, held->playingOn);
  }
  // The scheduler reads the clocks through these at the moment of each call, so it sees the values
  // Frame has just advanced.
  routines_.scaledTime = [this] { return time_.time; };
  routines_.realTime = [this] { return time_.realtimeSinceStartup; };
  routines_.frame = [this] { return time_.frameCount; };
}

Engine::~Engine() {
  // Tear the scene down with its callbacks, then the services, newest first.
  for (size_t i = 0; i < objects_.size(); ++i)
    if (objects_[i] && !objects_[i]->transform().parent()) DestroyNow(objects_[i].get());
  objects_.clear();
  behaviours_.clear();
  behaviourOrders_.clear();
  updates_.Clear();
  lateUpdates_.Clear();
  fixedUpdates_.Clear();
  systems_.clear();
  // A service may lean on one made before it, so the later one goes first. The services outlive
  // the objects, whose OnDestroy may still use them.
  for (auto it = serviceOrder_.rbegin(); it != serviceOrder_.rend(); ++it) services_[*it].reset();
  // Cleared after the teardown above, because OnDestroy and service destructors may call
  // Current(), which aborts when there is no engine.
  current_ = nullptr;
}

Engine& Engine::Current() {
  if (!current_) {
    std::fprintf(stderr, "fatal: no engine is running\n");
    std::abort();
  }
  return *current_;
}

bool Engine::HasCurrent() { return current_ != nullptr; }

size_t Engine::NewServiceSlot() {
  static size_t next = 0;
  return next++;
}

template <class Call>
void Engine::RunCallbacks(CallbackList& list, uint8_t callback, Call call) {
  // Returning true keeps a behaviour on the list and false takes it off.
  list.Walk([&](Behaviour* b) {
    // A behaviour leaves the lists as it is disabled or its object turns off, so only Start
    // is left to wait for; its owner is not read on the way.
    assert(b->enabled_ && b->owner_->activeInHierarchy_);
    if (!b->started_) return true;
    call(*b);
    // Read only while it is still on the list: a destroyed behaviour has left it.
    if (!(b->defaultCallbacks_ & callback)) return true;
    // Keyed by the dynamic type. OnComponentAdded copies these bits into later instances, while
    // those already on the list leave after their own first call.
    defaultCallbacks_[std::type_index(typeid(*b))] |= callback;
    return false;
  });
}

// Membership is worked out afresh from the flags, so callers change the state first and then call
// this. The lists are keyed by order_, which must already be assigned.
void Engine::RefreshCallbacks(Behaviour& b) {
  bool on = b.enabled_ && b.owner_->activeInHierarchy_ && !b.destroyPending_ && b.alive();
  auto place = [&](CallbackList& list, uint8_t callback, bool resting = false) {
    if (on && !resting && !(b.defaultCallbacks_ & callback))
      list.Add(&b, b.order_);
    else
      list.Remove(b.order_);
  };
  // A resting Update would do nothing: leaving the walk changes no result.
  bool resting = (b.updateRest_ & Behaviour::kRestIdle) ||
                 ((b.updateRest_ & Behaviour::kRestUndrawn) && !drawing_);
  place(updates_, Behaviour::kUpdateCallback, resting);
  place(lateUpdates_, Behaviour::kLateUpdateCallback);
  place(fixedUpdates_, Behaviour::kFixedUpdateCallback);
}

void Engine::SetDrawing(bool on) {
  if (drawing_ == on) return;
  // Must change before the loop, since RefreshCallbacks reads it. Behaviours without kRestUndrawn
  // do not depend on it and are left alone.
  drawing_ = on;
  for (Behaviour* b : behaviours_)
    if (b && (b->updateRest_ & Behaviour::kRestUndrawn)) RefreshCallbacks(*b);
}

void Engine::DropCallbacks(Behaviour& b) {
  updates_.Remove(b.order_);
  lateUpdates_.Remove(b.order_);
  fixedUpdates_.Remove(b.order_);
}

void Engine::Frame(double unscaledDelta) {
  // A 0.5 s hitch with the default cap and timeScale 0.5 gives an unscaled delta of about 0.333
  // and a scaled one of about 0.167, while realtimeSinceStartup still gains the full 0.5. A
  // negative delta counts as zero here.
  double dt = std::clamp(unscaledDelta, 0.0, static_cast<double>(time_.maximumDeltaTime));
  time_.unscaledDeltaTime = static_cast<float>(dt);
  time_.deltaTime = static_cast<float>(dt * time_.timeScale);
  time_.unscaledTime += dt;
  time_.realtimeSinceStartup += unscaledDelta;
  time_.time += time_.deltaTime;

  RunSystems(SystemPhase::Input);  // feeders: window events, input script
  input_.BeginFrame();
  DispatchClicks();
  RunStarts();
  FixedSteps();
  // Catches behaviours that the fixed steps created or enabled, so they get Start before this
  // frame's Update walk instead of missing it.
  RunStarts();
  RunSystems(SystemPhase::BeforeUpdate);

  RunCallbacks(updates_, Behaviour::kUpdateCallback, [](Behaviour& b) { b.Update(); });
  RunSystems(SystemPhase::AfterUpdate);
  RunTimers();
  routines_.Tick();
  RunCallbacks(lateUpdates_, Behaviour::kLateUpdateCallback, [](Behaviour& b) { b.LateUpdate(); });
  RunSystems(SystemPhase::Late);
  RunSystems(SystemPhase::Draw);
  // After Draw, so what was destroyed during the updates still exists while the frame is drawn.
  // The scene change follows, when no behaviour walk is under way.
  Sweep();
  AdvanceSceneLoad();
  RunSystems(SystemPhase::EndOfFrame);
  ++time_.frameCount;
}

void Engine::RunFrames(int frames, double delta) {
  for (int i = 0; i < frames && !quitRequested_; ++i) Frame(delta);
}

void Engine::RunSeconds(double seconds, double delta) {
  // Rounds to the nearest whole frame: 0.11 s at 60 frames a second is 6.6 and runs 7. It also
  // keeps a quotient just under a whole number from losing a frame. The delta must be above zero.
  int frames = static_cast<int>(seconds / delta + 0.5);
  RunFrames(frames, delta);
}

// Reaches disabled and inactive behaviours too, unlike the pause and focus notices. The index loop
// allows a handler to add behaviours, which are then told as well.
void Engine::NotifyQuit() {
  for (size_t i = 0; i < behaviours_.size(); ++i)
    if (Behaviour* b = behaviours_[i]) b->OnApplicationQuit();
}

void Engine::NotifyPause(bool paused) {
  for (size_t i = 0; i < behaviours_.size(); ++i)
    if (Behaviour* b = behaviours_[i]; b && b->isActiveAndEnabled()) b->OnApplicationPause(paused);
}

void Engine::NotifyFocus(bool focused) {
  for (size_t i = 0; i < behaviours_.size(); ++i)
    if (Behaviour* b = behaviours_[i]; b && b->isActiveAndEnabled()) b->OnApplicationFocus(focused);
}

void Engine::DispatchClicks() {
  for (Vector2 p : input_.TakeClicks())
    if (Button* b = UI::HitTest(p)) b->Press();
  for (GameObject* go : input_.TakeObjectClicks()) {
    // The queued object may have gone since; check it is still registered.
    bool present = false;
    // Compares addresses only, so a pointer to a freed object is not read. Objects already marked
    // for destruction are passed over and get no press.
    ForEachObject([&](GameObject& o) { present = present || &o == go; });
    if (!present) continue;
    if (auto* b = go->GetComponent<Button>()) b->Press();
  }
}

void Engine::RunSystems(SystemPhase phase) {
  // A system may add or remove systems while it runs.
  ++systemWalks_;
  // The size is read again on each turn, so a system added for this phase during the walk still
  // runs in it.
  for (size_t i = 0; i < systems_.size(); ++i) {
    if (systems_[i].phase != phase) continue;
    const std::function<void()>& fn = *systems_[i].fn;
    fn();
  }
  if (--systemWalks_ == 0) retiredSystems_.clear();
}

int Engine::AddSystem(SystemPhase phase, std::function<void()> fn) {
  int id = nextSystem_++;
  auto boxed = std::make_unique<const std::function<void()>>(std::move(fn));
  systems_.push_back({id, phase, std::move(boxed)});
  return id;
}

void Engine::RemoveSystem(int id) {
  auto removed = std::find_if(systems_.begin(), systems_.end(),
                              [id](const System& s) { return s.id == id; });
  if (removed == systems_.end()) return;
  // Moving the box leaves the function at the same address, so a call in progress can finish after
  // its entry is erased.
  if (systemWalks_ > 0) retiredSystems_.push_back(std::move(removed->fn));
  systems_.erase(removed);
}

// Each batch is moved out first, so behaviours made by a Start gather in a fresh queue and are
// started in the same pass.
void Engine::RunStarts() {
  while (!pendingStart_.empty()) {
    auto batch = std::move(pendingStart_);
    pendingStart_.clear();
    for (auto& r : batch) {
      Behaviour* b = r.get();
      // A skipped behaviour is not put back here: AwakeAndEnable queues it again when it is next
      // enabled. Switching off and on before Start can queue one twice, and started_ stops the
      // second call.
      if (!b || b->started_ || !b->isActiveAndEnabled() || b->destroyPending_) continue;
      // Set before the call, so that being disabled and enabled again inside Start does not queue
      // another one.
      b->started_ = true;
      b->Start();
    }
  }
}

void Engine::FixedSteps() {
  fixedAccumulator_ += time_.deltaTime;
  // A scaled delta of 0.05 with steps of 0.02 runs two steps and carries 0.01 to the next frame.
  // The small tolerance lets a step through when rounding leaves the sum a hair short, and a step
  // length of zero would otherwise loop forever.
  while (fixedAccumulator_ + 1e-9 >= time_.fixedDeltaTime && time_.fixedDeltaTime > 0) {
    fixedAccumulator_ -= time_.fixedDeltaTime;
    time_.fixedTime += time_.fixedDeltaTime;
    time_.inFixedStep = true;
    RunCallbacks(fixedUpdates_, Behaviour::kFixedUpdateCallback,
                 [](Behaviour& b) { b.FixedUpdate(); });
    RunSystems(SystemPhase::FixedStep);
    time_.inFixedStep = false;
  }
}

void Engine::RunTimers() {
  if (time_.time + 1e-9 < timersDue_) return;
  // Fixed before the walk, so a timer added by a handler waits for the next frame even with no
  // delay.
  size_t n = timers_.size();
  for (size_t i = 0; i < n; ++i) {
    // Repeating timers carry their remainder, so a late frame catches up instead of drifting.
    for (int shots = 0; shots < 1000; ++shots) {
      Timer& t = timers_[i];  // re-read: a handler may add timers
      if (t.cancelled || !t.life->alive || time_.time + 1e-9 < t.due) break;
      // Moved on before the handler runs, because the handler may add timers and leave t dangling;
      // the name and owner are copied for the same reason. A timer due at 1.0 with rate 0.5, seen
      // at time 2.1, fires for 1.0, 1.5 and 2.0 and is next due at 2.5.
      if (t.rate > 0) t.due += t.rate;
      else t.cancelled = true;
      std::string name = t.name;
      Behaviour* owner = t.owner;
      // On an inactive object the shot is used up without a call, so it is not made up later.
      if (owner->owner_->activeInHierarchy_ && !owner->ReceiveMessage(name, {}))
        Debug::LogError("Trying to Invoke method: " + owner->name() + "." + name +
                        " couldn't be called.");
    }
  }
  std::erase_if(timers_, [](const Timer& t) { return t.cancelled || !t.life->alive; });
  timersDue_ = Mathf::Infinity;
  for (const Timer& t : timers_) timersDue_ = std::min(timersDue_, t.due);
}

void Engine::AddTimer(Behaviour& owner, const std::string& name, float delay, float rate) {
  // A negative delay counts as none, and a rate of zero or less fires once. The liveness is held
  // beside the raw pointer so that RunTimers can tell the owner has died without touching it.
  timers_.push_back({&owner, owner.liveness(), name, time_.time + std::max(0.0f, delay), rate});
  timersDue_ = std::min(timersDue_, timers_.back().due);
}

void Engine::CancelTimers(const Behaviour& owner, const std::string* name) {
  // Only marks them: a handler may cancel while RunTimers walks by index, and that walk erases
  // them when it ends. A null name cancels all of the owner's timers.
  for (auto& t : timers_)
    if (t.owner == &owner && (!name || t.name == *name)) t.cancelled = true;
}

bool Engine::HasTimer(const Behaviour& owner, const std::string* name) const {
  for (auto& t : timers_)
    if (!t.cancelled && t.life->alive && t.owner == &owner && (!name || t.name == *name)) return true;
  return false;
}

// ---- objects ----

GameObject& Engine::CreateObject(const std::string& name) {
  std::unique_ptr<GameObject> go(new GameObject());
  go->name = name;
  // The object's index in objects_, which lets DestroyNow clear its entry without a search.
  // Compact must renumber it whenever entries move.
  go->slot_ = objects_.size();
  GameObject& ref = *go;
  objects_.push_back(std::move(go));
  auto t = std::make_unique<Transform>();
  t->owner_ = &ref;
  ref.transform_ = t.get();
  ref.components_.push_back(std::move(t));
  return ref;
}

size_t Engine::objectCount() const {
  size_t n = 0;
  for (auto& o : objects_) n += o && !o->destroyPending_;
  return n;
}

void Engine::OnComponentAdded(Component& c) {
  auto* b = c.behaviour_;
  if (!b) return;
  // Orders only grow, which keeps behaviourOrders_ sorted for the binary search in
  // ForgetBehaviour.
  b->order_ = nextOrder_++;
  behaviours_.push_back(b);
  behaviourOrders_.push_back(b->order_);
  if (auto known = defaultCallbacks_.find(std::type_index(typeid(*b)));
      known != defaultCallbacks_.end())
    b->defaultCallbacks_ = known->second;
  RefreshCallbacks(*b);
  if (buildDepth_ > 0) {
    deferredAwake_.emplace_back(b);
    return;
  }
  // On an inactive object Awake waits until OnActivated.
  if (c.gameObject().activeInHierarchy()) AwakeAndEnable(*b);
}

void Engine::AwakeAndEnable(Behaviour& b) {
  // Awake may destroy this behaviour, so the reference is tested before the behaviour is read
  // again.
  Ref<Behaviour> keep(&b);
  if (!b.awoken_) {
    b.awoken_ = true;
    b.Awake();
  }
  if (!keep || !b.owner_->activeInHierarchy_) return;  // Awake may deactivate its object
  // A disabled behaviour on an active object gets Awake but not OnEnable. The flag pairs the two
  // calls: OnDisable goes only to a behaviour whose OnEnable has run.
  if (b.enabled_ && !b.onEnableCalled_) {
    b.onEnableCalled_ = true;
    b.OnEnable();
    if (!b.started_) pendingStart_.emplace_back(&b);
  }
}

void Engine::EndBuild() {
  // Only the outermost build wakes anything, so nested templates wait for the whole scene. Entries
  // on inactive objects are dropped from the queue, and OnActivated wakes them later.
  if (--buildDepth_ > 0) return;
  while (!deferredAwake_.empty()) {
    auto batch = std::move(deferredAwake_);
    deferredAwake_.clear();
    for (auto& r : batch)
      if (Behaviour* b = r.get(); b && b->owner_->activeInHierarchy_) AwakeAndEnable(*b);
  }
}

void Engine::OnActivated(GameObject& go) {
  for (auto& c : go.components_)
    if (auto* b = c->behaviour_) RefreshCallbacks(*b);
  if (buildDepth_ > 0) return;  // EndBuild wakes what the builder left active
  // Awake and OnEnable may add or remove components, so the calls go through a separate list of
  // references rather than the live one.
  std::vector<Ref<Behaviour>> list;
  for (auto& c : go.components_)
    if (auto* b = c->behaviour_) list.emplace_back(b);
  for (auto& r : list)
    if (Behaviour* b = r.get(); b && go.activeInHierarchy_) AwakeAndEnable(*b);
}

void Engine::OnDeactivated(GameObject& go) {
  std::vector<Ref<Behaviour>> list;
  for (auto& c : go.components_)
    if (auto* b = c->behaviour_) {
      RefreshCallbacks(*b);
      list.emplace_back(b);
    }
  for (auto& r : list) {
    Behaviour* b = r.get();
    if (!b) continue;
    // Switching off the object ends its routines, while OnBehaviourDisabled leaves them running.
    routines_.StopAll(b);
    if (b->onEnableCalled_) {
      b->onEnableCalled_ = false;
      b->OnDisable();
    }
  }
}

void Engine::OnBehaviourEnabled(Behaviour& b) {
  RefreshCallbacks(b);
  if (buildDepth_ > 0 && !b.awoken_) return;
  AwakeAndEnable(b);
}

void Engine::OnBehaviourDisabled(Behaviour& b) {
  RefreshCallbacks(b);
  if (b.onEnableCalled_) {
    b.onEnableCalled_ = false;
    b.OnDisable();
  }
}

void Engine::Destroy(GameObject* object, float delay) {
  pendingDestroy_.push_back({object, true, object->liveness(), time_.time + std::max(0.0f, delay)});
  // Hides the object from searches and counts at once, though it lives on until Sweep and its
  // behaviours keep their callbacks until then. Children are not marked yet. A delay is measured
  // in scaled time, so it stands still while timeScale is zero.
  if (delay <= 0) object->destroyPending_ = true;
}

void Engine::Destroy(Component* component, float delay) {
  // The engine reads an object's transform without a null check, so it has to last as long as the
  // object.
  if (dynamic_cast<Transform*>(component)) {
    Debug::LogError("Destroying the transform of " + component->name() +
                    " is not permitted; destroy the object instead");
    return;
  }
  pendingDestroy_.push_back({component, false, component->liveness(), time_.time + std::max(0.0f, delay)});
}

void Engine::DestroyImmediate(GameObject* object) {
  if (object && object->alive()) DestroyNow(object);
}

void Engine::Sweep() {
  size_t n = pendingDestroy_.size();
  std::vector<PendingDestroy> due;
  std::vector<PendingDestroy> later;
  for (size_t i = 0; i < n; ++i) {
    auto& p = pendingDestroy_[i];
    if (!p.life->alive) continue;
    if (time_.time + 1e-9 >= p.due) due.push_back(p);
    else later.push_back(p);
  }
  // Destroy callbacks may queue more; those run at the next sweep.
  for (size_t i = n; i < pendingDestroy_.size(); ++i) later.push_back(pendingDestroy_[i]);
  // Replaced before the destroy callbacks run, so that their new requests land in the fresh list.
  pendingDestroy_ = std::move(later);
  for (auto& p : due) {
    // Checked again because an earlier entry may have taken this one with it, as with an object
    // queued twice or a child of a destroyed parent.
    if (!p.life->alive) continue;
    if (p.isObject) DestroyNow(static_cast<GameObject*>(p.target));
    else DestroyComponentNow(static_cast<Component*>(p.target));
  }
  if (needsCompact_) Compact();
}

void Engine::DestroyNow(GameObject* root) {
  std::vector<GameObject*> subtree;
  std::vector<GameObject*> stack{root};
  while (!stack.empty()) {
    GameObject* g = stack.back();
    stack.pop_back();
    subtree.push_back(g);
    g->destroyPending_ = true;
    // Pushed in reverse so that they pop in sibling order: for children A and B, B goes on first
    // and A is visited first. Parents come before their descendants in the subtree.
    for (auto it = g->transform_->children_.rbegin(); it != g->transform_->children_.rend(); ++it)
      stack.push_back(&(*it)->gameObject());
  }
  // The callbacks run over references, since one may destroy another behaviour. All OnDisable
  // calls come before the first OnDestroy, while the subtree is still linked together.
  std::vector<Ref<Behaviour>> behaviours;
  for (GameObject* g : subtree)
    for (auto& c : g->components_)
      if (auto* b = c->behaviour_) behaviours.emplace_back(b);
  for (auto& r : behaviours)
    if (Behaviour* b = r.get(); b && b->onEnableCalled_) {
      b->onEnableCalled_ = false;
      b->OnDisable();
    }
  for (auto& r : behaviours)
    if (Behaviour* b = r.get(); b && b->awoken_) b->OnDestroy();
  // After the callbacks, so routines started by OnDisable or OnDestroy are stopped too.
  for (auto& r : behaviours)
    if (Behaviour* b = r.get()) routines_.StopAll(b);

  if (Transform* p = root->transform_->parent_) {
    std::erase(p->children_, root->transform_);
    std::erase(p->colliderChildren_, root->transform_);
  }
  root->transform_->parent_ = nullptr;
  if (root->transform_->positionKnown_) root->transform_->ForgetPositions();
  for (auto it = subtree.rbegin(); it != subtree.rend(); ++it) {
    GameObject* g = *it;
    for (auto& c : g->components_) {
      // This flag is what timers and queued destructions test, so it must fall before the memory
      // is freed.
      c->life_->alive = false;
      if (auto* b = c->behaviour_) {
        DropCallbacks(*b);
        ForgetBehaviour(*b);
      }
    }
    g->life_->alive = false;
    g->transform_->children_.clear();
    size_t slot = g->slot_;
    // The entry is nulled rather than erased, so walks by index and the other objects' slots stay
    // right until Compact.
    if (slot < objects_.size() && objects_[slot].get() == g) objects_[slot].reset();
  }
  needsCompact_ = true;
}

void Engine::DestroyComponentNow(Component* c) {
  GameObject* owner = c->owner_;
  c->destroyPending_ = true;
  if (auto* b = c->behaviour_) {
    Ref<Behaviour> keep(b);
    if (b->onEnableCalled_) {
      b->onEnableCalled_ = false;
      b->OnDisable();
    }
    if (keep && b->awoken_) b->OnDestroy();
    // A callback may already have destroyed the component and its owner, so nothing below may
    // touch either.
    if (!keep) return;
    routines_.StopAll(b);
    DropCallbacks(*b);
    ForgetBehaviour(*b);
  }
  c->life_->alive = false;
  std::erase_if(owner->components_, [c](const std::unique_ptr<Component>& p) { return p.get() == c; });
  needsCompact_ = true;
}

void Engine::ForgetBehaviour(const Behaviour& b) {
  auto at = std::lower_bound(behaviourOrders_.begin(), behaviourOrders_.end(), b.order_);
  if (at != behaviourOrders_.end() && *at == b.order_) behaviours_[at - behaviourOrders_.begin()] = nullptr;
}

void Engine::Compact() {
  needsCompact_ = false;
  size_t kept = 0;
  // Both arrays are squeezed in step and keep their order: A, null, C with orders 1, 2, 5 becomes
  // A, C with 1, 5. This shifts indices, so it must not run inside a walk over either list.
  for (size_t i = 0; i < behaviours_.size(); ++i)
    if (behaviours_[i]) {
      behaviours_[kept] = behaviours_[i];
      behaviourOrders_[kept++] = behaviourOrders_[i];
    }
  behaviours_.resize(kept);
  behaviourOrders_.resize(kept);
  std::erase(objects_, nullptr);
  for (size_t i = 0; i < objects_.size(); ++i) objects_[i]->slot_ = i;
}

// ---- scenes ----

bool Engine::StartScene(const std::string& name) {
  int index = catalogue_.IndexOf(name);
  if (index < 0) return false;
  // Takes effect at once and destroys the current scene's objects, unlike LoadScene, which waits
  // for the end of the frame.
  ActivateScene(index);
  return true;
}

void Engine::LoadScene(const std::string& name) {
  int index = catalogue_.IndexOf(name);
  if (index < 0) {
    Debug::LogError("Scene '" + name +
                    "' couldn't be loaded because it has not been added to the build settings");
    return;
  }
  LoadScene(index);
}

void Engine::LoadScene(int index) {
  if (!catalogue_.At(index)) {
    Debug::LogError("Scene with build index " + std::to_string(index) +
                    " couldn't be loaded because it has not been added to the build settings");
    return;
  }
  // The null operation marks a plain load, which AdvanceSceneLoad carries out at the end of the
  // frame. A later request replaces an earlier one, so the last one wins.
  pendingScene_ = PendingScene{index, nullptr, time_.frameCount};
}

std::shared_ptr<AsyncOperation> Engine::LoadSceneAsync(const std::string& name) {
  int index = catalogue_.IndexOf(name);
  if (index < 0) {
    Debug::LogError("Scene '" + name +
                    "' couldn't be loaded because it has not been added to the build settings");
    return nullptr;
  }
  return LoadSceneAsync(index);
}

std::shared_ptr<AsyncOperation> Engine::LoadSceneAsync(int index) {
  if (!catalogue_.At(index)) {
    Debug::LogError("Scene with build index " + std::to_string(index) +
                    " couldn't be loaded because it has not been added to the build settings");
    return nullptr;
  }
  auto op = std::make_shared<AsyncOperation>();
  pendingScene_ = PendingScene{index, op, -1};
  return op;
}

void Engine::AdvanceSceneLoad() {
  if (!pendingScene_) return;
  PendingScene& p = *pendingScene_;
  if (!p.op) {
    int index = p.index;
    // Cleared before activation because the builder may request another scene, which must not be
    // wiped afterwards. This ends p, so the index is copied first.
    pendingScene_.reset();
    ActivateScene(index);
    return;
  }
  // Loading takes three frames to reach 0.9; activation waits for a later frame.
  if (p.op->progress() < 0.9f) {
    p.op->SetProgress(std::min(0.9f, p.op->progress() + 0.3f));
    // Summing 0.3 in floats may land just beside 0.9, so a near value is snapped to it. A request
    // made during frame 10 reaches 0.9 at the end of frame 12 and activates at the end of frame 13
    // at the earliest.
    if (p.op->progress() >= 0.9f - 1e-6f) {
      p.op->SetProgress(0.9f);
      p.readyFrame = time_.frameCount;
    }
    return;
  }
  // With allowSceneActivation off, the load stays at 0.9 for as long as the caller likes.
  if (!p.op->allowSceneActivation || time_.frameCount <= p.readyFrame) return;
  auto op = p.op;
  int index = p.index;
  pendingScene_.reset();
  ActivateScene(index);
  op->Finish();
}

void Engine::ActivateScene(int index) {
  const SceneEntry* entry = catalogue_.At(index);
  if (!entry) return;
  sceneUnloading.Raise();
  std::vector<GameObject*> roots;
  // Only roots are gathered, as DestroyNow takes their children along. A root marked
  // dontDestroyOnLoad_ therefore keeps its whole subtree.
  for (auto& o : objects_)
    if (o && !o->transform_->parent_ && !o->dontDestroyOnLoad_) roots.push_back(o.get());
  for (GameObject* r : roots)
    if (r->alive()) DestroyNow(r);
  Compact();
  pendingDestroy_.erase(std::remove_if(pendingDestroy_.begin(), pendingDestroy_.end(),
                                       [](const PendingDestroy& p) { return !p.life->alive; }),
                        pendingDestroy_.end());
  // Set before the build, so the builder and the Awake calls already see the new scene's name.
  activeScene_ = entry->name;
  auto build = entry->build;  // the builder may load another scene
  BeginBuild();
  if (build) build();
  // Awake and OnEnable run here, once the whole scene is built. sceneLoaded follows them but comes
  // before the new behaviours' Start, which waits for the next frame.
  EndBuild();
  sceneLoaded.Raise(activeScene_);
}

}  // namespace engine
