/*
 * Keeps one count per item key in the stored settings; adding and using both start from the
 * clamped count, so a stored -3 plus 2 becomes 2.
 */
#include "shell/owned_items.h"

#include <algorithm>

#include "platform/settings.h"

int OwnedItems::Count(const std::string& itemKey) {
  // A hand-edited negative count owns nothing.
  return std::max(0, engine::PlayerPrefs::GetInt(KeyOf(itemKey), 0));
}

void OwnedItems::Add(const std::string& itemKey, int amount) {
  if (amount <= 0) return;
  engine::PlayerPrefs::SetInt(KeyOf(itemKey), Count(itemKey) + amount);
}

bool OwnedItems::Use(const std::string& itemKey) {
  int owned = Count(itemKey);
  if (owned <= 0) return false;
  engine::PlayerPrefs::SetInt(KeyOf(itemKey), owned - 1);
  return true;
}
