// What the player owns of the store's items, kept beside the coin balance in the stored
// settings (the item key + "Owned", a count). Nitro packs and shields are used up in
// endless runs; turbo is an upgrade, owned once and kept.
#pragma once

#include <string>

class OwnedItems {
 public:
  static constexpr const char* kNitro = "nitro";
  static constexpr const char* kShield = "shield";
  static constexpr const char* kTurbo = "turbo";

  static std::string KeyOf(const std::string& itemKey) { return itemKey + "Owned"; }
  static int Count(const std::string& itemKey);
  static void Add(const std::string& itemKey, int amount);
  // Takes one; false (and nothing changes) when there is none.
  static bool Use(const std::string& itemKey);
};
