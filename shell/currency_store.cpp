#include "shell/currency_store.h"

#include "platform/settings.h"

int CurrencyStore::Get() {
  return engine::PlayerPrefs::GetInt(kKey, 0);
}

void CurrencyStore::Add(int amount) {
  engine::PlayerPrefs::SetInt(kKey, Get() + amount);
}

void CurrencyStore::Deduct(int amount) {
  int balance = Get();
  if (balance <= 0) return;
  engine::PlayerPrefs::SetInt(kKey, balance - amount);
}

void CurrencyStore::Set(int amount) {
  engine::PlayerPrefs::SetInt(kKey, amount);
}
