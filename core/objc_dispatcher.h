// The one scene object native code posts its messages to ("__objcdispatcher"): each message
// "event|payload" is routed by event name to a registered callback.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <unordered_map>

#include "platform/scene.h"

namespace Orn::Core {

class ObjCDispatcher : public engine::Behaviour {
 public:
  // The payload is none when the message had no "|".
  using Callback = std::function<void(const std::optional<std::string>& payload)>;

  static constexpr const char* kObjectName = "__objcdispatcher";

  ObjCDispatcher();
  // Creates the persistent dispatcher object on first use.
  static ObjCDispatcher* Instance();

  void RegisterEvent(const std::string& name, Callback callback);
  void RemoveEvent(const std::string& name);
  // The entry point of native messages (also the handler of the "dispatch" message).
  void dispatch(const std::string& message);

  void OnDestroy() override { instance.reset(); }

 private:
  static inline engine::Ref<ObjCDispatcher> instance;
  std::unordered_map<std::string, Callback> events;
};

}  // namespace Orn::Core
