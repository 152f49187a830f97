// The coin balance of the whole game: the integer stored setting "Currency" (0 when absent).
#pragma once

class CurrencyStore {
 public:
  static constexpr const char* kKey = "Currency";

  static int Get();
  static void Add(int amount);
  // Callers check Get() >= amount first. A balance of 0 or below is left unchanged.
  static void Deduct(int amount);
  static void Set(int amount);
};
