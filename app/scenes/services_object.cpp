/*
 * Builds one object that carries both the ads manager, with its ad settings and ids filled in, and
 * the analytics bridge.
 */
#include "app/scenes/services_object.h"

#include "platform/scene.h"
#include "shell/analytics_bridge.h"
#include "shell/my_ads_manager.h"

namespace content {

void AddServicesObject() {
  engine::GameObject& go = engine::GameObject::Create("AdsAndAnalytics");
  auto& ads = go.AddComponent<MyAdsManager>();
  ads.adType = AdType::LiveAds;
  ads.adPriority = AdPriority::Admob;
  ads.bannerPosition = engine::ads::AdPosition::Top;
  ads.appID = "racer-android-app";
  ads.admobInterstitalId = "racer-interstitial";
  ads.admobBannerId = "racer-banner";
  ads.admobRewardedId = "racer-rewarded";
  ads.vendorId = "racer-game";
  ads.vendorInterstitalId = "video";
  ads.vendorRewardedId = "rewardedVideo";
  // On the same object as the ads manager, so destroying that object takes the bridge too.
  go.AddComponent<AnalyticsBridge>();
}

}  // namespace content
