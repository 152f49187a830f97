// JSON for records and files. Key order is kept as written.
#pragma once

#include <string>

#include <nlohmann/json.hpp>

namespace engine {
using Json = nlohmann::ordered_json;

// The text of `j` (indented by `indent` spaces, or on one line when negative). A string that
// is not valid UTF-8 cannot be written as it stands: it is written with U+FFFD in place of
// its bad bytes and `replaced` (when given) is set, where a plain dump would throw.
std::string WriteJson(const Json& j, int indent, bool* replaced = nullptr);
}
