/*
 * Carries calls between the game and native code in both directions. An outgoing call finds its
 * handler by class name in the current engine's service and runs it, or logs the call when there
 * is none. Incoming messages gather in one process-wide mailbox guarded by a mutex, and the
 * service's Input system empties it and passes each message to the object it names. The handler
 * map has no lock of its own, so registering and calling belong on one thread; posting may come
 * from others.
 */
#include "platform/native.h"

#include <any>
#include <mutex>
#include <sstream>
#include <thread>

#include "platform/log.h"

namespace engine {

namespace {

// Static initialisation runs on the thread that runs main().
const std::thread::id kMainThread = std::this_thread::get_id();

struct NativeMessage {
  std::string object;
  std::string method;
  std::string message;
};

// The entry point native code posts to: process-wide, as the platform's own message loop is.
struct Mailbox {
  std::mutex mutex;
  std::vector<NativeMessage> messages;
};
// A function-local static is initialised thread-safely on first use, so a native thread may be the
// first to post.
Mailbox& TheMailbox() {
  static Mailbox box;
  return box;
}

// Null while no engine is current: registering then does nothing and CallWith falls back to
// logging.
NativeBridgeService* Bridge() {
  if (!Engine::HasCurrent()) return nullptr;
  return &Engine::Current().GetService<NativeBridgeService>();
}

}  // namespace

std::string FormatNativeValue(const NativeValue& v) {
  struct Visit {
    std::string operator()(std::monostate) const { return "null"; }
    std::string operator()(bool b) const { return b ? "true" : "false"; }
    std::string operator()(int i) const { return std::to_string(i); }
    // A stream drops trailing zeros, so 0.5 prints as 0.5 where std::to_string would give
    // 0.500000.
    std::string operator()(double d) const {
      std::ostringstream s;
      s << d;
      return s.str();
    }
    std::string operator()(const std::string& s) const { return "\"" + s + "\""; }
    std::string operator()(const std::vector<std::string>& a) const {
      std::string out = "[";
      for (size_t i = 0; i < a.size(); ++i) out += (i ? ", \"" : "\"") + a[i] + "\"";
      return out + "]";
    }
  };
  return std::visit(Visit{}, v);
}

void NativeBridge::RegisterClass(const std::string& className, NativeHandler handler) {
  if (auto* b = Bridge()) b->handlers[className] = std::move(handler);
}

void NativeBridge::UnregisterClass(const std::string& className) {
  if (auto* b = Bridge()) b->handlers.erase(className);
}

NativeResult NativeBridge::CallWith(const std::string& className, const std::string& method,
                                    const NativeArgs& args) {
  NativeHandler handler;  // a copy: the handler may register or remove classes
  if (NativeBridgeService* b = Bridge())
    if (auto it = b->handlers.find(className); it != b->handlers.end()) handler = it->second;
  // Also taken when an empty function was registered. The result returned here has ok set to true,
  // so the caller carries on as after a success.
  if (!handler) {
    std::string text = "Native call " + className + "." + method + "(";
    for (size_t i = 0; i < args.size(); ++i) text += (i ? ", " : "") + FormatNativeValue(args[i]);
    Debug::Log(text + ")");
    return {};
  }
  NativeResult r = handler(method, args);
  if (!r.ok) Debug::LogError("Native call " + className + "." + method + " failed: " + r.error);
  return r;
}

void NativeBridge::SendMessageToObject(const std::string& objectName, const std::string& method,
                                       const std::string& message) {
  {
    Mailbox& box = TheMailbox();
    std::lock_guard lock(box.mutex);
    box.messages.push_back({objectName, method, message});
  }
  // Other threads only queue and leave the engine alone; their messages wait until the service
  // exists.
  if (std::this_thread::get_id() == kMainThread) Install();
}

void NativeBridge::Install() {
  Bridge();
}

NativeBridgeService::NativeBridgeService(Engine& engine) : engine_(engine) {
  system_ = engine_.AddSystem(SystemPhase::Input, [this] { Deliver(); });
}

NativeBridgeService::~NativeBridgeService() {
  // The system's lambda holds `this`, so it must not outlive the service.
  engine_.RemoveSystem(system_);
}

void NativeBridgeService::Deliver() {
  std::vector<NativeMessage> batch;
  {
    Mailbox& box = TheMailbox();
    std::lock_guard lock(box.mutex);
    // Swapping keeps the lock short and releases it before handlers run; one that posts would
    // otherwise lock the same non-recursive mutex again.
    batch.swap(box.messages);
  }
  // Messages a handler posts wait for the next frame.
  for (const NativeMessage& m : batch) {
    GameObject* go = GameObject::Find(m.object);
    if (!go) {
      Debug::LogError("SendMessage: object " + m.object + " not found!");
      continue;
    }
    go->SendMessage(m.method, std::any(m.message));
  }
}

}  // namespace engine
