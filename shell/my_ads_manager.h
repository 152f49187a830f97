// The persistent behaviour that drives the two ad networks: network A's banner, interstitial
// and rewarded units and network B's placements. Only the first instance of a process
// survives; a later one destroys its object.
#pragma once

#include <memory>
#include <string>

#include "platform/ads.h"
#include "platform/events.h"
#include "platform/scene.h"

enum class AdType { TestAds = 0, LiveAds = 1 };
enum class AdPriority { Admob = 0, VendorAds = 1 };

class MyAdsManager : public engine::Behaviour, public engine::ads::PlacementListener {
 public:
  // Raised when the player has earned a rewarded video's reward.
  engine::Event<> onRewardedVideoCompleteEvent;

  // The surviving instance; reads null once its object is gone (so a new engine starts clean).
  static engine::Ref<MyAdsManager> instance;
  // `instance`, or else an existing MyAdsManager of the loaded scenes, kept across loads.
  static MyAdsManager* Instance();

  AdType adType = AdType::TestAds;
  AdPriority adPriority = AdPriority::Admob;
  engine::ads::AdPosition bannerPosition = engine::ads::AdPosition::Top;
  std::string appID;
  std::string admobInterstitalId;
  std::string admobBannerId;
  std::string admobRewardedId;
  std::string vendorId;
  std::string vendorInterstitalId;
  std::string vendorRewardedId;
  bool isDebug = false;

  std::shared_ptr<engine::ads::AdUnit> admobInterstitial;
  std::shared_ptr<engine::ads::AdUnit> admobBannerView;
  std::shared_ptr<engine::ads::AdUnit> admobRewardBasedVideo;
  int bannerRecheckCounter = 0;
  int interRecheckCounter = 0;

  void Awake() override;
  void Start() override;
  void OnDisable() override;
  void OnDestroy() override;

  void SetAdIds();
  void InitializeAds();
  void RequestAds();
  void RequestAdmobInterstitial();
  void ShowAdmobInterstitial();
  bool IsInterstitialLoaded() const;
  void RequestAndShowAdmobBanner(engine::ads::AdPosition position);
  void HideAdmobBanner();
  void RequestAdmobRewardedVideo();
  bool IsRewardedVideoLoaded() const;
  bool IsRewardedVideoAvailable();
  bool IsVendorInterstitialAvailable() const;
  bool IsVendorRewardedAvailable() const;
  void ShowVendorInterstitial();
  void ShowVendorRewardedVideo();
  void ShowInterstitialAds(AdPriority priority);
  void ShowRewardedVideo(AdPriority priority);

  // Network A's callbacks.
  void HandleBannerLoaded(const std::string& args);
  void HandleBannerFailedToLoad(const std::string& message);
  void HandleBannerClosed();
  void HandleInterstitialLoaded(const std::string& args);
  void HandleInterstitialFailedToLoad(const std::string& message);
  void HandleInterstitialClosed();
  void HandleRewardedAdLoaded(const std::string& args);
  void HandleRewardedAdFailedToLoad(const std::string& message);
  void HandleRewardedAdOpening(const std::string& args);
  void HandleRewardedAdFailedToShow(const std::string& message);
  void HandleAdmobEarnedReward(const engine::ads::Reward& reward);
  void HandleRewardedAdClosed(const std::string& args);

  // Network B's listener.
  void OnPlacementReady(const std::string& placementId) override;
  void OnPlacementError(const std::string& message) override;
  void OnPlacementStart(const std::string& placementId) override;
  void OnPlacementFinish(const std::string& placementId, engine::ads::ShowResult result) override;

 private:
  bool listening_ = false;
};
