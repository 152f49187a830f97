// The native bridge: the program's side of the phone's platform code.
//
// Out: NativeBridge::Call("com.talvo.LNBindings", "cancelAllLocalNotifications") goes to the
// handler registered for that class; with none registered the call is logged with its class,
// method and arguments, which is all the desktop build needs.
// In: native code posts text messages to a named scene object from any thread; they are
// delivered on the main thread at the start of the next frame to the object's named
// message handler, with the text as a std::string argument.
#pragma once

#include <functional>
#include <string>
#include <unordered_map>
#include <variant>
#include <vector>

#include "platform/engine.h"

namespace engine {

// The argument types the Java bindings take; monostate is a null (an absent array).
using NativeValue =
    std::variant<std::monostate, bool, int, double, std::string, std::vector<std::string>>;
using NativeArgs = std::vector<NativeValue>;

struct NativeResult {
  bool ok = true;
  NativeValue value;
  std::string error;  // why the native side failed, when !ok
};

using NativeHandler =
    std::function<NativeResult(const std::string& method, const NativeArgs& args)>;

// Shown as Java would read it: strings quoted, arrays in brackets, null for none.
std::string FormatNativeValue(const NativeValue& v);

inline NativeValue ToNative(std::nullptr_t) {
  return std::monostate{};
}
inline NativeValue ToNative(bool b) {
  return b;
}
inline NativeValue ToNative(int i) {
  return i;
}
inline NativeValue ToNative(double d) {
  return d;
}
inline NativeValue ToNative(float f) {
  return static_cast<double>(f);
}
inline NativeValue ToNative(const char* s) {
  return s ? NativeValue(std::string(s)) : NativeValue();
}
inline NativeValue ToNative(const std::string& s) {
  return s;
}
inline NativeValue ToNative(const std::vector<std::string>& a) {
  return a;
}
inline NativeValue ToNative(const NativeValue& v) {
  return v;
}

class NativeBridge {
 public:
  // Replaces any handler the class had.
  static void RegisterClass(const std::string& className, NativeHandler handler);
  static void UnregisterClass(const std::string& className);

  // Calls a static method of a native class. A failure is logged as an error and returned.
  template <class... A>
  static NativeResult Call(const std::string& className, const std::string& method,
                           const A&... args) {
    return CallWith(className, method, NativeArgs{ToNative(args)...});
  }
  static NativeResult CallWith(const std::string& className, const std::string& method,
                               const NativeArgs& args);

  // Safe from any thread: queued, then delivered on the main thread at the next frame.
  static void SendMessageToObject(const std::string& objectName, const std::string& method,
                                  const std::string& message);
  // Makes the running engine deliver queued messages (the bridge does it on first use from
  // the main thread; native code posting from its own thread relies on this).
  static void Install();
};

// The running engine's side: the class registry, and the delivery of queued messages at
// SystemPhase::Input.
class NativeBridgeService : public Service {
 public:
  explicit NativeBridgeService(Engine& engine);
  ~NativeBridgeService() override;

  std::unordered_map<std::string, NativeHandler> handlers;

 private:
  void Deliver();
  Engine& engine_;
  int system_ = 0;
};

}  // namespace engine
