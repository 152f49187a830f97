/*
 * Keeps no balance in memory: Add and Deduct read the stored one, pass it through ClampedSum and
 * write it back.
 */
#include "shell/currency_store.h"

#include <algorithm>
#include <limits>

#include "platform/settings.h"

int CurrencyStore::Get() {
  return engine::PlayerPrefs::GetInt(kKey, 0);
}

void CurrencyStore::Add(int amount) {
  engine::PlayerPrefs::SetInt(kKey, ClampedSum(Get(), amount));
}

void CurrencyStore::Deduct(int amount) {
  int balance = Get();
  if (balance <= 0) return;
  // Widened before the sign is changed, because the lowest int has no positive counterpart in 32
  // bits.
  engine::PlayerPrefs::SetInt(kKey, ClampedSum(balance, -static_cast<long long>(amount)));
}

void CurrencyStore::Set(int amount) {
  engine::PlayerPrefs::SetInt(kKey, amount);
}

int CurrencyStore::ClampedSum(int balance, long long amount) {
  // Any amount past 2^33 clamps the same way, and below it the sum cannot overflow.
  constexpr long long kFar = 1LL << 33;
  // A balance of 2147483600 plus 100 sums to 2147483700 here and is then held at 2147483647.
  long long sum = static_cast<long long>(balance) + std::clamp(amount, -kFar, kFar);
  return static_cast<int>(
      std::clamp<long long>(sum, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}
