#include "platform/utf8_text.h"

namespace engine::Utf8 {

namespace {
// A byte 10xxxxxx continues a character; any other byte starts one.
bool Continues(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }
}  // namespace

std::string Prefix(const std::string& text, size_t maxCharacters) {
  size_t starts = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    if (Continues(text[i])) continue;
    if (starts == maxCharacters) return text.substr(0, i);
    ++starts;
  }
  return text;
}

void PopBack(std::string& text) {
  while (!text.empty()) {
    char c = text.back();
    text.pop_back();
    if (!Continues(c)) break;
  }
}

}  // namespace engine::Utf8
