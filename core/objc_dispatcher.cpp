#include "core/objc_dispatcher.h"

#include "core/asserts.h"
#include "platform/engine.h"

namespace Orn::Core {

// Registered as soon as it exists, not on Awake: inside a scene build Awake waits for the
// builder, and a second Instance() in the same build must find this one.
ObjCDispatcher::ObjCDispatcher() {
  instance = this;
  OnMessage("dispatch", [this](const std::any& arg) {
    if (auto* text = std::any_cast<std::string>(&arg)) dispatch(*text);
  });
}

ObjCDispatcher* ObjCDispatcher::Instance() {
  if (!instance) {
    engine::GameObject& go = engine::GameObject::Create(kObjectName);
    ObjCDispatcher& created = go.AddComponent<ObjCDispatcher>();
    engine::DontDestroyOnLoad(go);
    Asserts::Assert(instance == &created, "the dispatcher did not register itself");
  }
  return instance.get();
}

void ObjCDispatcher::RegisterEvent(const std::string& name, Callback callback) {
  events[name] = std::move(callback);
}

void ObjCDispatcher::RemoveEvent(const std::string& name) {
  events.erase(name);
}

void ObjCDispatcher::dispatch(const std::string& message) {
  auto bar = message.find('|');
  std::string name = message.substr(0, bar);
  std::optional<std::string> payload;
  if (bar != std::string::npos) payload = message.substr(bar + 1);
  auto it = events.find(name);
  if (it == events.end()) return;  // unregistered events are dropped
  auto callback = it->second;      // the callback may replace or remove itself
  callback(payload);
}

}  // namespace Orn::Core
