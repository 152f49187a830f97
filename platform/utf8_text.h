// UTF-8 text cut by characters (code points), never inside one. Bytes that do not form a
// well-made sequence still count, one character per lead byte, so any input is handled.
#pragma once

#include <cstddef>
#include <string>

namespace engine::Utf8 {

// The first `maxCharacters` characters of `text` (all of it when it is shorter).
std::string Prefix(const std::string& text, size_t maxCharacters);
// Removes the last character (nothing when empty).
void PopBack(std::string& text);

}  // namespace engine::Utf8
