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

}  // namespace endless_links
