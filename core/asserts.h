// Debug-only assertions of the in-house framework: a failure logs where it happened and the
// game carries on; release builds check nothing.
#pragma once

#include <source_location>
#include <string>

namespace Orn::Core {

class Asserts {
 public:
  static void Assert(bool value, std::source_location where = std::source_location::current());
  static void Assert(bool value, const std::string& msg,
                     std::source_location where = std::source_location::current());
  // What a failure would log, without the build check (the release build still reports it).
  static std::string FailureText(std::source_location where, const std::string* msg);
};

}  // namespace Orn::Core
