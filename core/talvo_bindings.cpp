/*
 * Forwards each call to a static class name and method name through NativeBridge and returns its
 * result unchanged. The alert overloads don't call one another: each builds the full argument list
 * for "open" itself, so a change to that list has to be made in all four.
 */
#include "core/talvo_bindings.h"

namespace Orn::Talvo {

using engine::NativeBridge;

engine::NativeResult AlertViewBindings::AlertBox(const std::string& title,
                                                 const std::string& message) {
  // With no extra buttons the list is null and its count 0; "OK" is the default button and the
  // last argument, the pause flag, is on.
  return NativeBridge::Call(kClass, "open", title, message, "OK", nullptr, 0, true);
}

engine::NativeResult AlertViewBindings::AlertBox(const std::string& title,
                                                 const std::string& message,
                                                 const std::string& button) {
  return NativeBridge::Call(kClass, "open", title, message, button, nullptr, 0, true);
}

engine::NativeResult AlertViewBindings::AlertBox(const std::string& title,
                                                 const std::string& message,
                                                 const std::string& button,
                                                 const std::vector<std::string>& otherButtons) {
  // The count travels beside the list and is taken from it, so two extra buttons send 2 and an
  // empty list sends 0.
  return NativeBridge::Call(kClass, "open", title, message, button, otherButtons,
                            static_cast<int>(otherButtons.size()), true);
}

engine::NativeResult AlertViewBindings::AlertBox(const std::string& title,
                                                 const std::string& message,
                                                 const std::string& button,
                                                 const std::vector<std::string>& otherButtons,
                                                 bool pause) {
  return NativeBridge::Call(kClass, "open", title, message, button, otherButtons,
                            static_cast<int>(otherButtons.size()), pause ? 1 : 0);
}

engine::NativeResult LNBindings::CancelAllLocalNotifications() {
  return NativeBridge::Call(kClass, "cancelAllLocalNotifications");
}

engine::NativeResult LNBindings::ScheduleLocalNotification(const std::string& text,
                                                           const std::string&, int delay,
                                                           const std::string& title) {
  // The title goes first here although it is the last parameter above. Both are strings, so
  // swapping them would still compile. `delay` is passed on without conversion.
  return NativeBridge::Call(kClass, "scheduleLocalNotification", title, text, delay);
}

}  // namespace Orn::Talvo
