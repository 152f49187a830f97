/*
 * Passes advert requests on to the MyAdsManager instance. Banners and interstitials are first
 * checked against the progress record; hiding a banner and showing a rewarded video are not.
 */
#include "shell/kbr_ads_manager.h"

#include "shell/my_ads_manager.h"
#include "shell/save_data.h"

namespace {
// Without a progress record it is unknown whether the player removed ads: show none.
bool AdsRemoved() {
  return !SaveData::Instance || SaveData::Instance->RemoveAds;
}
}  // namespace

void Kbr_AdsManager::ShowBanner(int) {
  if (AdsRemoved()) return;
  if (auto* ads = MyAdsManager::instance.get())
    ads->RequestAndShowAdmobBanner(engine::ads::AdPosition::Top);
}

void Kbr_AdsManager::HideBanner() {
  // Not tied to RemoveAds, since a banner shown before adverts were removed must still go away.
  if (auto* ads = MyAdsManager::instance.get()) ads->HideAdmobBanner();
}

void Kbr_AdsManager::ShowInterstitial(int) {
  if (AdsRemoved()) return;
  if (auto* ads = MyAdsManager::instance.get()) ads->ShowInterstitialAds(AdPriority::Admob);
}

void Kbr_AdsManager::ShowRewardedVideo(int) {
  if (auto* ads = MyAdsManager::instance.get()) ads->ShowVendorRewardedVideo();
}

void Kbr_AdsManager::RemoveAdvertisements() {}
