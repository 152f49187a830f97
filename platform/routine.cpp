/*
 * Runs coroutines between frames by resuming them from one queue. Start moves a routine's handle
 * into a RoutineEntry and drains the queue; each co_await that suspends records in that entry what
 * it waits for, and Tick resumes the entries whose wait has passed. Kill leaves a frame that is
 * executing to Drain, which destroys it once control has come back. The three clock functions must
 * be set before Tick meets a live entry.
 */
#include "platform/routine.h"

#include "platform/engine.h"
#include "platform/log.h"

namespace engine {

namespace {
RoutineEntry& EntryOf(Routine::Handle h) { return *h.promise().entry; }

// Notes the frame the wait began on, because Ready lets timed, condition and next-frame waits pass
// only on a later one. WaitForSeconds(0) therefore still waits for another frame.
void BeginWait(Routine::Handle h, WaitKind kind) {
  RoutineEntry& e = EntryOf(h);
  e.wait = kind;
  e.frame = e.scheduler->frame();
}
}  // namespace

Routine& Routine::operator=(Routine&& o) noexcept {
  if (this != &o) {
    if (h_) h_.destroy();
    h_ = o.h_;
    o.h_ = {};
  }
  return *this;
}

Routine::~Routine() {
  if (h_) h_.destroy();
}

void Routine::FinalAwaiter::await_suspend(Handle h) noexcept {
  RoutineEntry& e = EntryOf(h);
  // The coroutine stays suspended at its end; Drain destroys it after resume() returns. The parent
  // is queued only if it still waits for this very entry.
  e.done = true;
  if (auto parent = e.parent.lock())
    if (parent->wait == WaitKind::Child && parent->child.get() == &e) e.scheduler->Enqueue(parent);
}

void Routine::ChildAwaiter::await_suspend(Handle parent) {
  RoutineEntry& pe = EntryOf(parent);
  // Drain rereads the queue's size as it goes, so the child starts in the same pass, after
  // whatever is already queued.
  auto child_entry = pe.scheduler->Adopt(child, pe);
  child = {};
  pe.wait = WaitKind::Child;
  pe.child = child_entry;
  pe.scheduler->Enqueue(child_entry);
}

bool Coroutine::running() const {
  auto e = entry_.lock();
  return e && !e->done && !e->stopped;
}

bool Coroutine::Awaiter::await_ready() noexcept { return !target || target->done || target->stopped; }

void Coroutine::Awaiter::await_suspend(Routine::Handle h) {
  RoutineEntry& pe = EntryOf(h);
  pe.wait = WaitKind::Child;
  pe.child = target;
  // An entry has one parent, so a later awaiter replaces an earlier one. The earlier one still
  // goes on through Tick, where Ready sees the target done; so do the waiters of a stopped target,
  // as Kill queues nobody.
  target->parent = pe.shared_from_this();
}

void WaitForSeconds::await_suspend(Routine::Handle h) {
  BeginWait(h, WaitKind::ScaledTime);
  RoutineEntry& e = EntryOf(h);
  // Begun at 2.0 with 0.5 seconds, the wait passes on the first later frame whose scaled time
  // reaches 2.5.
  e.until = e.scheduler->scaledTime() + seconds;
}

void WaitForSecondsRealtime::await_suspend(Routine::Handle h) {
  BeginWait(h, WaitKind::RealTime);
  RoutineEntry& e = EntryOf(h);
  e.until = e.scheduler->realTime() + seconds;
}

void NextFrame::await_suspend(Routine::Handle h) { BeginWait(h, WaitKind::NextFrame); }

void WaitUntil::await_suspend(Routine::Handle h) {
  BeginWait(h, WaitKind::Condition);
  EntryOf(h).condition = std::move(condition);
  EntryOf(h).conditionValue = true;
}

void WaitWhile::await_suspend(Routine::Handle h) {
  BeginWait(h, WaitKind::Condition);
  EntryOf(h).condition = std::move(condition);
  EntryOf(h).conditionValue = false;
}

void WaitForAsync::await_suspend(Routine::Handle h) {
  BeginWait(h, WaitKind::Async);
  EntryOf(h).operation = operation;
}

// ---- scheduler ----

RoutineScheduler::~RoutineScheduler() {
  for (auto& e : entries_) {
    e->stopped = true;
    if (e->handle) {
      e->handle.destroy();
      e->handle = {};
    }
  }
}

Coroutine RoutineScheduler::Start(Behaviour& owner, Routine routine) {
  Routine::Handle h = routine.Release();
  if (!h) return {};
  if (!owner.gameObject().activeInHierarchy()) {
    Debug::LogError("Coroutine couldn't be started because the game object '" + owner.name() +
                    "' is inactive!");
    // Release took the frame from `routine`, so nothing else would destroy it.
    h.destroy();
    return {};
  }
  auto e = std::make_shared<RoutineEntry>();
  e->handle = h;
  e->owner = &owner;
  e->ownerLife = owner.liveness();
  e->scheduler = this;
  h.promise().entry = e.get();
  entries_.push_back(e);
  Enqueue(e);
  // Runs the routine to its first wait before returning. Called from inside a routine, it only
  // queues it, and the Drain already under way gets to it.
  if (!draining_) Drain();
  return Coroutine(e);
}

std::shared_ptr<RoutineEntry> RoutineScheduler::Adopt(Routine::Handle h, RoutineEntry& parent) {
  auto e = std::make_shared<RoutineEntry>();
  e->handle = h;
  // Sharing the parent's owner lets StopAll and the liveness check reach the child too.
  e->owner = parent.owner;
  e->ownerLife = parent.ownerLife;
  e->scheduler = this;
  e->parent = parent.shared_from_this();
  h.promise().entry = e.get();
  entries_.push_back(e);
  return e;
}

void RoutineScheduler::Enqueue(const std::shared_ptr<RoutineEntry>& e) { queue_.push_back(e); }

void RoutineScheduler::Drain() {
  draining_ = true;
  for (size_t i = 0; i < queue_.size(); ++i) {
    // A copy, not a reference: the resumed routine may queue others and make the vector
    // reallocate.
    std::shared_ptr<RoutineEntry> e = queue_[i];
    if (e->done || e->stopped || !e->handle) continue;
    if (!e->ownerLife->alive) {
      Kill(*e);
      continue;
    }
    // The old wait is cleared before resuming, as the next co_await fills these fields again.
    e->wait = WaitKind::Ready;
    e->child.reset();
    e->condition = nullptr;
    e->operation.reset();
    e->running = true;
    e->handle.resume();
    e->running = false;
    if ((e->done || e->stopped) && e->handle) {
      e->handle.destroy();
      e->handle = {};
    }
  }
  queue_.clear();
  draining_ = false;
}

bool RoutineScheduler::Ready(RoutineEntry& e) {
  long long now = frame();
  switch (e.wait) {
    case WaitKind::Ready: return true;
    case WaitKind::NextFrame: return now > e.frame;
    case WaitKind::ScaledTime: return now > e.frame && scaledTime() + 1e-9 >= e.until;
    case WaitKind::RealTime: return now > e.frame && realTime() + 1e-9 >= e.until;
    case WaitKind::Condition: return now > e.frame && e.condition && e.condition() == e.conditionValue;
    case WaitKind::Async: return !e.operation || e.operation->isDone();
    case WaitKind::Child: return !e.child || e.child->done || e.child->stopped;
  }
  return false;
}

void RoutineScheduler::Tick() {
  // Routines added during this tick lie beyond n and are first looked at in the next one.
  size_t n = entries_.size();
  for (size_t i = 0; i < n; ++i) {
    // entries_ holds it until the Sweep below, whatever the routines resumed here add: no
    // count of its own is needed to look at it.
    RoutineEntry& e = *entries_[i];
    if (e.done || e.stopped || e.running) continue;
    if (!e.ownerLife->alive) {
      Kill(e);
      continue;
    }
    if (Ready(e)) {
      Enqueue(entries_[i]);
      Drain();
    }
  }
  Sweep();
}

void RoutineScheduler::Kill(RoutineEntry& e) {
  if (e.stopped) return;
  e.stopped = true;
  // Stopping goes down to the awaited child, never up: the parent resumes once Ready sees its
  // child stopped.
  if (e.child) Kill(*e.child);
  if (!e.running && e.handle) {
    e.handle.destroy();
    e.handle = {};
  }
}

void RoutineScheduler::Stop(const Coroutine& c) {
  if (auto e = c.entry_.lock()) Kill(*e);
}

void RoutineScheduler::StopAll(const Behaviour* owner) {
  for (size_t i = 0; i < entries_.size(); ++i)
    if (entries_[i]->owner == owner && !entries_[i]->done) Kill(*entries_[i]);
}

void RoutineScheduler::Sweep() {
  if (draining_) return;
  std::erase_if(entries_, [](const std::shared_ptr<RoutineEntry>& e) {
    return (e->done || e->stopped) && !e->handle;
  });
}

size_t RoutineScheduler::count() const {
  size_t n = 0;
  for (auto& e : entries_) n += !e->done && !e->stopped;
  return n;
}

void RoutineScheduler::ChildFinished(RoutineEntry& child) {
  if (auto parent = child.parent.lock()) Enqueue(parent);
}

Routine AfterSeconds(float seconds, std::function<void()> fn) {
  // `fn` lives in the coroutine frame, so stopping the routine during the wait drops it uncalled.
  co_await WaitForSeconds(seconds);
  fn();
}

}  // namespace engine
