// The coin balance of the whole game: the integer stored setting "Currency" (0 when absent).
// Every change is held within the 32-bit range: a balance at a limit stays there instead of
// wrapping round to the other end.
#pragma once

class CurrencyStore {
 public:
  static constexpr const char* kKey = "Currency";

  static int Get();
  static void Add(int amount);
  // Callers check Get() >= amount first. A balance of 0 or below is left unchanged.
  static void Deduct(int amount);
  static void Set(int amount);

  // balance + amount, clamped to the 32-bit range.
  static int ClampedSum(int balance, long long amount);
};
