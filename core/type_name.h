// The namespace-qualified name of a type, as the compiler spells it ("Orn::UI::UIPage").
#pragma once

#include <string>
#include <string_view>

namespace Orn::Core {

template <class T>
constexpr std::string_view TypeName() {
  std::string_view f = __PRETTY_FUNCTION__;
  auto start = f.find("T = ") + 4;
  auto end = f.find_first_of(";]", start);
  return f.substr(start, end - start);
}

}  // namespace Orn::Core
