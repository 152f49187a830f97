/*
 * Sends a named message to each target in list order and keeps the list stable while that happens.
 * A removal made by a handler only records the target's index; the recorded indices are erased at
 * the start of the next send, add or remove that runs outside any invocation. Until then a removed
 * target is still in the list. The JSON functions save targets by hierarchy path and look the
 * objects up again on load.
 */
#include "core/signal.h"

#include <algorithm>

namespace Orn::Core {

// Erases from the highest index down so that the remaining indices stay valid: {1, 3, 1} becomes
// {3, 1}, and erasing 3 does not move 1. Dropping duplicates matters because two handlers may
// remove the same target, and a second erase at 1 would take its neighbour.
void Signal::ApplyPendingRemovals() {
  if (invokeDepth > 0 || indicesToRemove.empty()) return;
  std::sort(indicesToRemove.begin(), indicesToRemove.end(), std::greater<int>());
  indicesToRemove.erase(std::unique(indicesToRemove.begin(), indicesToRemove.end()),
                        indicesToRemove.end());
  for (int i : indicesToRemove)
    if (i >= 0 && i < static_cast<int>(targets.size())) targets.erase(targets.begin() + i);
  indicesToRemove.clear();
}

void Signal::Send(const std::any& value) {
  // Does nothing in a nested send, where the depth is already above 0; the outer walk still relies
  // on its positions.
  ApplyPendingRemovals();
  ++invokeDepth;
  // Positions are stable while invoking (removals only mark); targets added meanwhile are
  // not reached by this walk.
  size_t count = targets.size();
  for (size_t i = 0; i < count; ++i) {
    SignalTarget target = targets[i];  // a handler may grow the list
    if (engine::GameObject* go = target.gameObject.get())
      go->SendMessage(target.method, value, engine::SendMessageOptions::DontRequireReceiver);
  }
  --invokeDepth;
}

void Signal::AddTarget(engine::GameObject* gameObject, const std::string& method) {
  ApplyPendingRemovals();
  targets.emplace_back(gameObject, method);
}

// Removes every match, duplicates included; a null `method` matches any handler of the object.
// Walking backwards keeps an erase from shifting entries not yet visited.
void Signal::RemoveMatching(engine::GameObject* gameObject, const std::string* method) {
  ApplyPendingRemovals();
  for (int i = static_cast<int>(targets.size()) - 1; i >= 0; --i) {
    const SignalTarget& t = targets[i];
    if (t.gameObject.get() != gameObject || (method && t.method != *method)) continue;
    if (invokeDepth > 0)
      indicesToRemove.push_back(i);
    else
      targets.erase(targets.begin() + i);
  }
}

void Signal::RemoveTarget(engine::GameObject* gameObject, const std::string& method) {
  RemoveMatching(gameObject, &method);
}

void Signal::RemoveTarget(engine::GameObject* gameObject) {
  RemoveMatching(gameObject, nullptr);
}

void Signal::RemoveAllTargets() {
  ApplyPendingRemovals();
  if (invokeDepth > 0) {
    for (int i = 0; i < static_cast<int>(targets.size()); ++i) indicesToRemove.push_back(i);
  } else {
    targets.clear();
  }
}

// Builds the path from the object upwards, putting each parent in front: C, then B/C, then A/B/C.
// A root object gives just its name.
std::string HierarchyPath(const engine::GameObject& object) {
  std::string path = object.name;
  for (const engine::Transform* t = object.transform().parent(); t; t = t->parent())
    path = t->name() + "/" + path;
  return path;
}

engine::Json Signal::ToJson() const {
  engine::Json list = engine::Json::array();
  for (const SignalTarget& t : targets) {
    engine::GameObject* go = t.gameObject.get();
    list.push_back({{"gameObject", go ? engine::Json(HierarchyPath(*go)) : engine::Json(nullptr)},
                    {"method", t.method}});
  }
  return {{"targets", list}, {"argType", argType ? engine::Json(*argType) : engine::Json(nullptr)}};
}

// Tolerates malformed input: a non-object gives an empty signal, and a missing or non-array
// "targets" still keeps the argument type.
Signal Signal::FromJson(const engine::Json& json,
                        const std::function<engine::GameObject*(const std::string&)>& resolve) {
  Signal s;
  if (!json.is_object()) return s;
  if (auto it = json.find("argType"); it != json.end() && it->is_string())
    s.argType = it->get<std::string>();
  auto it = json.find("targets");
  if (it == json.end() || !it->is_array()) return s;
  for (const engine::Json& t : *it) {
    if (!t.is_object()) continue;
    SignalTarget target;
    if (auto m = t.find("method"); m != t.end() && m->is_string())
      target.method = m->get<std::string>();
    if (auto g = t.find("gameObject"); g != t.end() && g->is_string()) {
      std::string path = g->get<std::string>();
      target.gameObject = resolve ? resolve(path) : engine::GameObject::Find(path);
    }
    // Added even when the object or method was not found, so only entries that aren't JSON objects
    // are left out of the list.
    s.targets.push_back(std::move(target));
  }
  return s;
}

}  // namespace Orn::Core
