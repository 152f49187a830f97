// The one door every screen uses for adverts. Honours SaveData::RemoveAds and forwards to the
// persistent MyAdsManager; with no MyAdsManager (or no progress record) it does nothing.
// The sequence ids callers pass are accepted and ignored.
#pragma once

class Kbr_AdsManager {
 public:
  static void ShowBanner(int sequenceID);
  // Hides the most recent banner whatever RemoveAds says.
  static void HideBanner();
  static void ShowInterstitial(int sequenceID);
  // No RemoveAds check: a rewarded video is the player's own choice.
  static void ShowRewardedVideo(int sequenceID);
  // The unlock operations set RemoveAds themselves.
  static void RemoveAdvertisements();
};
