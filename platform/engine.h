// The running engine: object registry, frame loop, scenes, time, routines and services.
// One engine runs at a time and is reached through Engine::Current(); tests make their own.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "platform/callback_list.h"
#include "platform/events.h"
#include "platform/input.h"
#include "platform/routine.h"
#include "platform/scene.h"
#include "platform/settings.h"

namespace engine {

struct EngineOptions {
  // Where the stored settings and the game's files go; empty keeps settings in memory.
  std::filesystem::path dataDirectory;
  uint64_t seed = 0;
  bool headless = true;
};

struct TimeState {
  float deltaTime = 0;           // scaled, of this frame (fixedDeltaTime inside fixed steps)
  float unscaledDeltaTime = 0;
  double time = 0;               // scaled seconds since start
  double unscaledTime = 0;
  double realtimeSinceStartup = 0;
  double fixedTime = 0;
  float timeScale = 1;
  float fixedDeltaTime = 0.02f;
  float maximumDeltaTime = 1.0f / 3.0f;
  long long frameCount = 0;
  int targetFrameRate = -1;
  int sleepTimeout = -2;  // the system's setting
  bool inFixedStep = false;
};

// Input feeders run at SystemPhase::Input, before the frame's key edges are applied.
// Per-engine state of a platform service (physics world, render settings, ad networks…).
class Service {
 public:
  virtual ~Service() = default;
};

struct SceneEntry {
  std::string name;
  std::function<void()> build;
};

class SceneCatalogue {
 public:
  void Add(const std::string& name, std::function<void()> build);
  // The build index of a scene, or -1.
  int IndexOf(const std::string& name) const;
  const SceneEntry* At(int index) const;
  const std::vector<SceneEntry>& entries() const { return entries_; }
  std::string NamesJoined() const;

 private:
  std::vector<SceneEntry> entries_;
};

// BeforeUpdate runs once the frame's Start calls are done, right before the Update walk: a
// system there can wake resting behaviours in time for this frame's Update.
enum class SystemPhase { Input, FixedStep, BeforeUpdate, AfterUpdate, Late, Draw, EndOfFrame };

class Engine {
 public:
  explicit Engine(EngineOptions options = {});
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  static Engine& Current();
  static bool HasCurrent();

  // One frame of `unscaledDelta` real seconds (capped at maximumDeltaTime).
  void Frame(double unscaledDelta = 1.0 / 60.0);
  void RunFrames(int frames, double delta = 1.0 / 60.0);
  void RunSeconds(double seconds, double delta = 1.0 / 60.0);
  void Quit() { quitRequested_ = true; }
  bool quitRequested() const { return quitRequested_; }
  // Tells every behaviour the application is quitting (before the engine goes away).
  void NotifyQuit();
  void NotifyPause(bool paused);
  void NotifyFocus(bool focused);

  const EngineOptions& options() const { return options_; }
  // A window draws the frames: purely visual work (wheel spin, lamp fades, flares) is done
  // only then; game rules never ask.
  bool drawing() const { return drawing_; }
  void SetDrawing(bool on);
  const std::filesystem::path& dataDirectory() const { return options_.dataDirectory; }
  TimeState& time() { return time_; }
  SettingsStore& settings() { return settings_; }
  InputState& input() { return input_; }
  RoutineScheduler& routines() { return routines_; }

  // Scenes.
  SceneCatalogue& catalogue() { return catalogue_; }
  // Builds a scene now, replacing the current one (the first scene of a run).
  bool StartScene(const std::string& name);
  void LoadScene(const std::string& name);
  void LoadScene(int buildIndex);
  std::shared_ptr<AsyncOperation> LoadSceneAsync(const std::string& name);
  std::shared_ptr<AsyncOperation> LoadSceneAsync(int buildIndex);
  const std::string& activeSceneName() const { return activeScene_; }
  int activeSceneIndex() const { return catalogue_.IndexOf(activeScene_); }
  Event<const std::string&> sceneLoaded;
  Event<> sceneUnloading;

  // Systems: engine services that run at a phase of every frame.
  int AddSystem(SystemPhase phase, std::function<void()> fn);
  void RemoveSystem(int id);

  template <class T>
  T& GetService() {
    if (T* found = FindService<T>()) return *found;
    std::unique_ptr<T> made;
    if constexpr (std::is_constructible_v<T, Engine&>) made = std::make_unique<T>(*this);
    else made = std::make_unique<T>();
    T& ref = *made;
    size_t slot = ServiceSlot<T>();
    if (slot >= services_.size()) services_.resize(slot + 1);
    services_[slot] = std::move(made);
    serviceOrder_.push_back(slot);
    return ref;
  }
  template <class T>
  T* FindService() {
    size_t slot = ServiceSlot<T>();
    return slot < services_.size() ? static_cast<T*>(services_[slot].get()) : nullptr;
  }

  // Objects.
  GameObject& CreateObject(const std::string& name);
  // All live objects in creation order (nulls are skipped).
  template <class F>
  void ForEachObject(F&& fn) const {
    for (size_t i = 0; i < objects_.size(); ++i)
      if (objects_[i] && !objects_[i]->destroyPending_) fn(*objects_[i]);
  }
  // The first live object in creation order that `pred` holds for; the search stops there.
  template <class F>
  GameObject* FindObject(F&& pred) const {
    for (const std::unique_ptr<GameObject>& o : objects_)
      if (o && !o->destroyPending_ && pred(*o)) return o.get();
    return nullptr;
  }
  size_t objectCount() const;
  void Destroy(GameObject* object, float delay);
  void Destroy(Component* component, float delay);
  void DestroyImmediate(GameObject* object);

  // While building (scene or template), Awake/OnEnable wait until the builder is done.
  void BeginBuild() { ++buildDepth_; }
  void EndBuild();

  // Called by game objects and behaviours.
  void OnComponentAdded(Component& c);
  void OnActivated(GameObject& go);
  void OnDeactivated(GameObject& go);
  void OnBehaviourEnabled(Behaviour& b);
  void OnBehaviourDisabled(Behaviour& b);
  void OnUpdateRestChanged(Behaviour& b) { RefreshCallbacks(b); }
  void AddTimer(Behaviour& owner, const std::string& name, float delay, float rate);
  void CancelTimers(const Behaviour& owner, const std::string* name);
  bool HasTimer(const Behaviour& owner, const std::string* name) const;

 private:
  struct Timer {
    Behaviour* owner;
    std::shared_ptr<const Liveness> life;
    std::string name;
    double due;
    double rate;
    bool cancelled = false;
  };
  struct PendingDestroy {
    Object* target;
    bool isObject;
    std::shared_ptr<const Liveness> life;
    double due;
  };
  struct System {
    int id;
    SystemPhase phase;
    // Boxed, so a call reaches it in place while systems are added around it.
    std::unique_ptr<const std::function<void()>> fn;
  };
  struct PendingScene {
    int index;
    std::shared_ptr<AsyncOperation> op;
    long long readyFrame = -1;
  };

  void RunSystems(SystemPhase phase);
  void DispatchClicks();
  void RunStarts();
  void FixedSteps();
  void RunTimers();
  void Sweep();
  void AdvanceSceneLoad();
  void ActivateScene(int index);
  void DestroyNow(GameObject* go);
  void DestroyComponentNow(Component* c);
  void AwakeAndEnable(Behaviour& b);
  void Compact();
  void ForgetBehaviour(const Behaviour& b);
  // Puts a behaviour on, or takes it off, the lists of the callbacks it overrides, as its
  // enabled and active state now stand.
  void RefreshCallbacks(Behaviour& b);
  void DropCallbacks(Behaviour& b);
  // Walks one callback's list; a behaviour whose default ran leaves it, and so do later ones
  // of its type as they join.
  template <class Call>
  void RunCallbacks(CallbackList& list, uint8_t callback, Call call);

  // Each service type's slot, the same in every engine, handed out on first use.
  static size_t NewServiceSlot();
  template <class T>
  static size_t ServiceSlot() {
    static const size_t slot = NewServiceSlot();
    return slot;
  }

  static Engine* current_;
  EngineOptions options_;
  TimeState time_;
  SettingsStore settings_;
  InputState input_;
  RoutineScheduler routines_;
  SceneCatalogue catalogue_;
  std::string activeScene_;
  std::optional<PendingScene> pendingScene_;

  std::vector<std::unique_ptr<GameObject>> objects_;
  // Every behaviour in the order it joined, with that order beside it, so a destroyed one is
  // found by a binary search; its slot reads null until the next compaction.
  std::vector<Behaviour*> behaviours_;
  std::vector<uint64_t> behaviourOrders_;
  CallbackList updates_, lateUpdates_, fixedUpdates_;
  uint64_t nextOrder_ = 1;
  // The per-frame callbacks each behaviour type was found to leave to the default.
  std::unordered_map<std::type_index, uint8_t> defaultCallbacks_;
  std::vector<Ref<Behaviour>> pendingStart_;
  std::vector<Ref<Behaviour>> deferredAwake_;
  std::vector<Timer> timers_;
  double timersDue_ = 0;  // no timer is due before this time: frames before it skip the list
  std::vector<PendingDestroy> pendingDestroy_;
  std::vector<System> systems_;
  // Systems removed while systems run: one may be removed from inside its own call, so its
  // function lives until the outermost walk is done.
  std::vector<std::unique_ptr<const std::function<void()>>> retiredSystems_;
  int systemWalks_ = 0;
  int nextSystem_ = 1;
  int buildDepth_ = 0;
  bool needsCompact_ = false;
  bool quitRequested_ = false;
  bool drawing_ = false;
  double fixedAccumulator_ = 0;

  // Services by slot: asked for every frame, a lookup is an index rather than a hash.
  std::vector<std::unique_ptr<Service>> services_;
  std::vector<size_t> serviceOrder_;
};

template <class T>
T* FindObjectOfType(bool includeInactive) {
  T* found = nullptr;
  Engine::Current().FindObject([&](GameObject& go) {
    if (!includeInactive && !go.activeInHierarchy()) return false;
    found = go.GetComponent<T>();
    return found != nullptr;
  });
  return found;
}

template <class T>
std::vector<T*> FindObjectsOfType(bool includeInactive) {
  std::vector<T*> out;
  Engine::Current().ForEachObject([&](GameObject& go) {
    if (!includeInactive && !go.activeInHierarchy()) return;
    for (T* c : go.GetComponents<T>()) out.push_back(c);
  });
  return out;
}

}  // namespace engine
