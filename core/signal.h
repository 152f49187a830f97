// The framework's multicast event: an ordered list of (scene object, handler name) targets,
// each sent a named message when the signal is invoked. Removals made while an invocation
// walks the list are deferred, so the walk always reaches every target it started with.
#pragma once

#include <any>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/type_name.h"
#include "platform/json.h"
#include "platform/scene.h"

namespace Orn::Core {

struct SignalTarget {
  SignalTarget() = default;
  SignalTarget(engine::GameObject* gameObject, std::string method)
      : gameObject(gameObject), method(std::move(method)) {}

  engine::Ref<engine::GameObject> gameObject;
  std::string method;
};

class Signal {
 public:
  static Signal CreateVoid() { return Signal(); }
  template <class T>
  static Signal Create() {
    Signal s;
    s.argType = std::string(TypeName<T>());
    return s;
  }

  void Invoke() { Send(std::any()); }
  // Handlers receive the value in their std::any argument (a sender passes a pointer to itself).
  template <class T>
  void Invoke(T value) {
    Send(std::any(std::move(value)));
  }

  void AddTarget(engine::GameObject* gameObject, const std::string& method);
  void RemoveTarget(engine::GameObject* gameObject, const std::string& method);
  void RemoveTarget(engine::GameObject* gameObject);
  void RemoveAllTargets();

  const std::vector<SignalTarget>& Targets() const { return targets; }
  const std::optional<std::string>& ArgType() const { return argType; }
  bool InvokeGuard() const { return invokeDepth > 0; }

  // Persisted form: the targets (object by hierarchy path, handler) and the argument type.
  engine::Json ToJson() const;
  // Objects are found by path in the running scene unless `resolve` is given; a target whose
  // object is gone loads as a missing reference and receives nothing.
  static Signal FromJson(
      const engine::Json& json,
      const std::function<engine::GameObject*(const std::string&)>& resolve = {});

 private:
  void Send(const std::any& value);
  void ApplyPendingRemovals();
  void RemoveMatching(engine::GameObject* gameObject, const std::string* method);

  std::vector<SignalTarget> targets;
  std::optional<std::string> argType;
  // A depth rather than a flag: a handler may invoke the signal again.
  int invokeDepth = 0;
  std::vector<int> indicesToRemove;
};

// The object's path from its root, names joined by "/".
std::string HierarchyPath(const engine::GameObject& object);

}  // namespace Orn::Core
