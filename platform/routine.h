// Routines: C++20 coroutines that wait between frames.
//
//   Routine Blink() {
//     co_await WaitForSeconds(1);      // scaled time; never passes while the time scale is 0
//     co_await WaitForSecondsRealtime(1);
//     co_await NextFrame();
//     co_await WaitUntil([&] { return ready; });
//     co_await Other();                // runs Other to its end, then continues here
//   }
//   StartCoroutine(Blink());
//
// A routine belongs to the behaviour that started it and stops when that behaviour's
// object is deactivated or destroyed, or by StopCoroutine / StopAllCoroutines.
#pragma once

#include <coroutine>
#include <functional>
#include <memory>

namespace engine {

class Behaviour;
class RoutineScheduler;
struct RoutineEntry;

// Progress of an asynchronous operation such as a scene load.
class AsyncOperation {
 public:
  float progress() const { return progress_; }
  bool isDone() const { return done_; }
  bool allowSceneActivation = true;

  void SetProgress(float p) { progress_ = p; }
  void Finish() {
    progress_ = 1.0f;
    done_ = true;
  }

 private:
  float progress_ = 0.0f;
  bool done_ = false;
};

enum class WaitKind { Ready, NextFrame, ScaledTime, RealTime, Condition, Async, Child };

class Routine {
 public:
  struct promise_type;
  using Handle = std::coroutine_handle<promise_type>;

  struct FinalAwaiter {
    bool await_ready() noexcept { return false; }
    void await_suspend(Handle h) noexcept;
    void await_resume() noexcept {}
  };

  struct promise_type {
    RoutineEntry* entry = nullptr;
    Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    FinalAwaiter final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { std::terminate(); }
  };

  Routine() = default;
  explicit Routine(Handle h) : h_(h) {}
  Routine(Routine&& o) noexcept : h_(o.h_) { o.h_ = {}; }
  Routine& operator=(Routine&& o) noexcept;
  ~Routine();
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;

  Handle Release() {
    Handle h = h_;
    h_ = {};
    return h;
  }
  explicit operator bool() const { return static_cast<bool>(h_); }

  // Awaiting a routine runs it as a child; the parent continues once it has finished.
  struct ChildAwaiter {
    Handle child;
    bool await_ready() noexcept { return !child; }
    void await_suspend(Handle parent);
    void await_resume() noexcept {}
  };
  ChildAwaiter operator co_await() && { return ChildAwaiter{Release()}; }

 private:
  Handle h_;
};

// The handle StartCoroutine returns: stop it, or await it from another routine.
class Coroutine {
 public:
  Coroutine() = default;
  explicit Coroutine(std::weak_ptr<RoutineEntry> e) : entry_(std::move(e)) {}
  bool running() const;
  explicit operator bool() const { return !entry_.expired(); }

  struct Awaiter {
    std::shared_ptr<RoutineEntry> target;
    bool await_ready() noexcept;
    void await_suspend(Routine::Handle h);
    void await_resume() noexcept {}
  };
  Awaiter operator co_await() const { return Awaiter{entry_.lock()}; }

 private:
  friend class RoutineScheduler;
  std::weak_ptr<RoutineEntry> entry_;
};

struct WaitForSeconds {
  float seconds;
  explicit WaitForSeconds(float s) : seconds(s) {}
  bool await_ready() noexcept { return false; }
  void await_suspend(Routine::Handle h);
  void await_resume() noexcept {}
};

struct WaitForSecondsRealtime {
  float seconds;
  explicit WaitForSecondsRealtime(float s) : seconds(s) {}
  bool await_ready() noexcept { return false; }
  void await_suspend(Routine::Handle h);
  void await_resume() noexcept {}
};

struct NextFrame {
  bool await_ready() noexcept { return false; }
  void await_suspend(Routine::Handle h);
  void await_resume() noexcept {}
};

// Checked once a frame, from the next frame on.
struct WaitUntil {
  std::function<bool()> condition;
  explicit WaitUntil(std::function<bool()> c) : condition(std::move(c)) {}
  bool await_ready() noexcept { return false; }
  void await_suspend(Routine::Handle h);
  void await_resume() noexcept {}
};

struct WaitWhile {
  std::function<bool()> condition;
  explicit WaitWhile(std::function<bool()> c) : condition(std::move(c)) {}
  bool await_ready() noexcept { return false; }
  void await_suspend(Routine::Handle h);
  void await_resume() noexcept {}
};

struct WaitForAsync {
  std::shared_ptr<AsyncOperation> operation;
  explicit WaitForAsync(std::shared_ptr<AsyncOperation> op) : operation(std::move(op)) {}
  bool await_ready() noexcept { return !operation || operation->isDone(); }
  void await_suspend(Routine::Handle h);
  void await_resume() noexcept {}
};

struct RoutineEntry : std::enable_shared_from_this<RoutineEntry> {
  Routine::Handle handle;
  Behaviour* owner = nullptr;
  std::shared_ptr<const struct Liveness> ownerLife;
  RoutineScheduler* scheduler = nullptr;
  WaitKind wait = WaitKind::Ready;
  double until = 0;
  long long frame = 0;  // frame on which the wait began
  std::function<bool()> condition;
  bool conditionValue = true;  // WaitUntil resumes on true, WaitWhile on false
  std::shared_ptr<AsyncOperation> operation;
  std::shared_ptr<RoutineEntry> child;
  std::weak_ptr<RoutineEntry> parent;
  bool done = false;
  bool stopped = false;
  bool running = false;
};

// Runs the routines of one engine. Resumption is iterative (a queue), never nested, so a
// long chain of children that finish at once does not grow the stack.
class RoutineScheduler {
 public:
  RoutineScheduler() = default;
  ~RoutineScheduler();
  RoutineScheduler(const RoutineScheduler&) = delete;
  RoutineScheduler& operator=(const RoutineScheduler&) = delete;

  Coroutine Start(Behaviour& owner, Routine routine);
  void Stop(const Coroutine& c);
  void StopAll(const Behaviour* owner);
  // Resumes every routine whose wait has passed.
  void Tick();
  size_t count() const;

  // The clock the waits read; set by the engine.
  std::function<double()> scaledTime;
  std::function<double()> realTime;
  std::function<long long()> frame;

  void Enqueue(const std::shared_ptr<RoutineEntry>& e);
  std::shared_ptr<RoutineEntry> Adopt(Routine::Handle h, RoutineEntry& parent);
  void ChildFinished(RoutineEntry& child);

 private:
  bool Ready(RoutineEntry& e);
  void Drain();
  void Kill(RoutineEntry& e);
  void Sweep();

  std::vector<std::shared_ptr<RoutineEntry>> entries_;
  std::vector<std::shared_ptr<RoutineEntry>> queue_;
  bool draining_ = false;
};

// Calls `fn` once `seconds` of scaled time have passed; start it with StartCoroutine, so it
// stops with its object.
Routine AfterSeconds(float seconds, std::function<void()> fn);

}  // namespace engine
