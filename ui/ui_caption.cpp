/*
 * Builds an upper-case caption from a code name in one pass, deciding before each character
 * whether a space is due.
 */
#include "ui/ui_caption.h"

#include <cctype>

namespace Orn::UI {

std::string Caption(std::string_view name) {
  auto lower = [](char c) { return std::islower(static_cast<unsigned char>(c)) != 0; };
  auto upper = [](char c) { return std::isupper(static_cast<unsigned char>(c)) != 0; };
  auto digit = [](char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; };
  std::string out;
  for (size_t i = 0; i < name.size(); ++i) {
    char c = name[i];
    if (c == '_') c = ' ';
    // The last character written is tested to prevent double spaces: in "AI_Mode" the underscore
    // has already given the space before M.
    if (i > 0 && upper(c) && !out.empty() && out.back() != ' ') {
      char prev = name[i - 1];
      bool nextLower = i + 1 < name.size() && lower(name[i + 1]);
      // "SpeedTrap" and "AIDifficulty" split; "AI" and "HIGH" stay whole.
      if (lower(prev) || digit(prev) || (upper(prev) && nextLower)) out += ' ';
    }
    out += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  }
  return out;
}

}  // namespace Orn::UI
