// A generic finite state machine: states are enter / execute / exit callbacks that receive
// the owner and the clock's current time. T is the concrete machine deriving from Object.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <sstream>

#include "core/asserts.h"
#include "core/time_manager.h"
#include "core/time_source.h"
#include "platform/log.h"

namespace Orn::Core {

class FSM {
 public:
  template <class T, class K>
  struct State {
    K key;
    std::function<void(T&, float)> onEnter;
    std::function<void(T&, float)> onExec;
    std::function<void(T&, float)> onExit;
  };

  template <class T, class K>
  class Object {
   public:
    using Function = std::function<void(T&, float)>;

    // On the scene's master clock: a TimeManager must exist.
    Object() : timeSource(TimeManager::Instance()->MasterSource()) {}
    explicit Object(std::shared_ptr<TimeSource> source) : timeSource(std::move(source)) {}
    virtual ~Object() = default;

    void AddState(K key, Function onEnter, Function onExec, Function onExit) {
      Asserts::Assert(onEnter && onExec && onExit, "a state needs all three callbacks");
      if (states.count(key)) {
        std::ostringstream text;
        text << "An item with the same key has already been added. Key: " << key;
        engine::Debug::LogError(text.str());
        return;
      }
      states.emplace(key,
                     State<T, K>{key, std::move(onEnter), std::move(onExec), std::move(onExit)});
    }

    // None while no state is current.
    std::optional<K> GetState() const { return Key(state); }
    // A full transition, also to the current key: exit, then enter. An unknown key leaves
    // the machine with no state.
    void SetState(K key) {
      prevState = state;
      if (state && state->onExit) state->onExit(Owner(), timeSource->TotalTime());
      auto it = states.find(key);
      if (it == states.end()) {
        state = nullptr;
        return;
      }
      state = &it->second;
      if (state->onEnter) state->onEnter(Owner(), timeSource->TotalTime());
    }
    std::optional<K> PrevState() const { return Key(prevState); }
    const std::shared_ptr<TimeSource>& GetTimeSource() const { return timeSource; }
    void SetTimeSource(std::shared_ptr<TimeSource> source) { timeSource = std::move(source); }

    void Update() {
      if (state && state->onExec) state->onExec(Owner(), timeSource->TotalTime());
    }

   protected:
    T& Owner() { return static_cast<T&>(*this); }
    static std::optional<K> Key(const State<T, K>* s) {
      return s ? std::optional<K>(s->key) : std::nullopt;
    }

    std::shared_ptr<TimeSource> timeSource;
    std::map<K, State<T, K>> states;  // node-based: state pointers stay valid
    const State<T, K>* state = nullptr;
    const State<T, K>* prevState = nullptr;
  };
};

}  // namespace Orn::Core
