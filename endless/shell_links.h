// The endless run's calls into the game shell: progress, coin balance, analytics, ads.
#pragma once

#include <string>

namespace endless_links {

// The guarded initialisation: lets the endless scene be the first one of a run.
void EnsureProgressLoaded();
// Pays coins into the persistent balance.
void PayCoins(int coins);
// Adds coins to the in-memory progress record (saved with the next save for another reason).
void AddRecordCoins(int coins);
void SendAnalytics(const std::string& sceneName, const std::string& identifier,
                   const std::string& value);
void ShowInterstitial();
// The player's sound switch (on until the progress record says otherwise).
bool SoundOn();
// The store's items the player owns (OwnedItems): nitro charges and shields are used up.
bool UseNitro();
bool OwnsShield();
void UseShield();
bool OwnsTurbo();

}  // namespace endless_links
