/*
 * Turns a failed condition into one logged error; both overloads share FailureText, and the
 * calling code runs on afterwards, so it must still cope with the bad value.
 */
#include "core/asserts.h"

#include "platform/log.h"

namespace Orn::Core {

std::string Asserts::FailureText(std::source_location where, const std::string* msg) {
  // A missing file name prints as "empty" and a zero line as -1, so the text keeps its shape.
  std::string file = where.file_name() && *where.file_name() ? where.file_name() : "empty";
  long line = where.line() > 0 ? static_cast<long>(where.line()) : -1;
  std::string text = "assertion failed @ " + file + " (" + std::to_string(line);
  return msg ? text + ")\nmessage: " + *msg : text + ")";
}

void Asserts::Assert(bool value, std::source_location where) {
  if constexpr (engine::Debug::isDebugBuild)
    if (!value) engine::Debug::LogError(FailureText(where, nullptr));
}

void Asserts::Assert(bool value, const std::string& msg, std::source_location where) {
  if constexpr (engine::Debug::isDebugBuild)
    if (!value) engine::Debug::LogError(FailureText(where, &msg));
}

}  // namespace Orn::Core
