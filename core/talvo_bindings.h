// Calls into the publisher's native library: alert dialogs, local notifications and (on
// phones that have one) a web view. Each call reports the native side's failure.
#pragma once

#include <string>
#include <vector>

#include "platform/native.h"
#include "platform/ui_widgets.h"

namespace Orn::Talvo {

class AlertViewBindings {
 public:
  static constexpr const char* kClass = "com.talvo.AlertDialogBindings";

  static engine::NativeResult AlertBox(const std::string& title, const std::string& message);
  static engine::NativeResult AlertBox(const std::string& title, const std::string& message,
                                       const std::string& button);
  static engine::NativeResult AlertBox(const std::string& title, const std::string& message,
                                       const std::string& button,
                                       const std::vector<std::string>& otherButtons);
  // This form passes the pause flag as an int, as the library's callers always have.
  static engine::NativeResult AlertBox(const std::string& title, const std::string& message,
                                       const std::string& button,
                                       const std::vector<std::string>& otherButtons, bool pause);
};

class LNBindings {
 public:
  static constexpr const char* kClass = "com.talvo.LNBindings";

  static engine::NativeResult CancelAllLocalNotifications();
  // `action` is not passed on: the library has no use for it.
  static engine::NativeResult ScheduleLocalNotification(const std::string& text,
                                                        const std::string& action, int delay,
                                                        const std::string& title);
};

// Android has no in-app web view in this library: every call does nothing.
class WebViewBindings {
 public:
  static void OpenURL(const std::string&, const engine::Rect&) {}
  static void OpenURL(const std::string&, const engine::Rect&, bool) {}
  static void OpenURL(const std::string&, const engine::Rect&, bool, bool) {}
  static void CloseOpenedURL() {}
};

}  // namespace Orn::Talvo
