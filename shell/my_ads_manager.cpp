/*
 * Runs ads over two networks reached through the engine's AdService. Awake settles which instance
 * survives; Start then sets the ids, initializes both networks and requests network A's
 * interstitial and rewarded units, while a banner waits for an explicit request. Each network A
 * request creates a unit object whose events lead to the Handle methods; network B is addressed by
 * placement id and reports to this object as its listener. The Show methods that take a priority
 * choose between the networks, and a reward earned on either one raises
 * onRewardedVideoCompleteEvent.
 */
#include "shell/my_ads_manager.h"

#include "platform/engine.h"
#include "platform/log.h"

using engine::Debug;
using engine::ads::AdFormat;
using engine::ads::AdService;

engine::Ref<MyAdsManager> MyAdsManager::instance;

namespace {
// The service is looked up on each call and not cached, so it follows whichever engine is current.
AdService& Ads() {
  return engine::Engine::Current().GetService<AdService>();
}
}  // namespace

// Serves callers that come before Awake: the object found is adopted and kept across scene loads.
// The result is null when no scene holds one, so callers must check it.
MyAdsManager* MyAdsManager::Instance() {
  if (!instance) {
    if (auto* found = engine::FindObjectOfType<MyAdsManager>()) {
      instance = found;
      engine::DontDestroyOnLoad(found->gameObject());
    }
  }
  return instance.get();
}

// If Instance() has already adopted this object, neither branch applies and nothing is left to do.
// A later duplicate loses its whole game object, not just this component.
void MyAdsManager::Awake() {
  if (!instance) {
    instance = this;
    engine::DontDestroyOnLoad(gameObject());
  } else if (instance.get() != this) {
    engine::Destroy(gameObject());
  }
}

void MyAdsManager::Start() {
  // A duplicate waits for its end-of-frame destruction without touching the networks.
  if (instance.get() != this) return;
  // The order matters: InitializeAds passes on appID, and the requests use the unit ids, so test
  // ids must be in place first.
  SetAdIds();
  InitializeAds();
  RequestAdmobInterstitial();
  RequestAdmobRewardedVideo();
}

void MyAdsManager::OnDisable() {
  // Only an instance that registered itself has something to remove. The engine or its ad service
  // may already be gone at shutdown, so both are checked before use. Clearing the flag makes the
  // second call, from OnDestroy, harmless.
  if (!listening_ || !engine::Engine::HasCurrent()) return;
  if (auto* ads = engine::Engine::Current().FindService<AdService>())
    ads->networkB().RemoveListener(this);
  listening_ = false;
}

void MyAdsManager::OnDestroy() {
  OnDisable();
}

void MyAdsManager::SetAdIds() {
  // With live ads the configured ids stand. Test mode replaces network A's ids only; network B
  // keeps its own and is told about test mode by a flag in InitializeAds.
  if (adType != AdType::TestAds) return;
  using engine::ads::UnitNetwork;
  appID = UnitNetwork::kTestAppId;
  admobInterstitalId = UnitNetwork::kTestInterstitialId;
  admobBannerId = UnitNetwork::kTestBannerId;
  admobRewardedId = UnitNetwork::kTestRewardedId;
}

void MyAdsManager::InitializeAds() {
  AdService& ads = Ads();
  ads.networkA().Initialize(appID, [] { Debug::Log("Initialized"); });
  // The listener and both placements are registered before network B starts, so a report made
  // during its start already finds them.
  ads.networkB().AddListener(this);
  listening_ = true;
  ads.networkB().AddPlacement(vendorInterstitalId, AdFormat::Interstitial);
  ads.networkB().AddPlacement(vendorRewardedId, AdFormat::Rewarded);
  ads.networkB().Initialize(vendorId, adType == AdType::TestAds);
}

void MyAdsManager::RequestAds() {
  RequestAdmobInterstitial();
  RequestAdmobRewardedVideo();
}

// Callbacks hold a checked reference: an ad may report after this behaviour is gone.
void MyAdsManager::RequestAdmobInterstitial() {
  engine::Ref<MyAdsManager> self(this);
  // The new unit takes the place of the previous one, whose reference held here is released.
  // Handlers are attached before Load, so even an immediate result reaches them.
  admobInterstitial = Ads().networkA().Create(AdFormat::Interstitial, admobInterstitalId);
  admobInterstitial->onLoaded.Subscribe([self](const std::string& a) {
    if (self) self->HandleInterstitialLoaded(a);
  });
  admobInterstitial->onFailedToLoad.Subscribe([self](const std::string& m) {
    if (self) self->HandleInterstitialFailedToLoad(m);
  });
  admobInterstitial->onClosed.Subscribe([self](const std::string&) {
    if (self) self->HandleInterstitialClosed();
  });
  admobInterstitial->Load();
}

// Without a loaded unit this call shows nothing and only starts a load; HandleInterstitialLoaded
// just logs, so the caller has to ask again later.
void MyAdsManager::ShowAdmobInterstitial() {
  if (IsInterstitialLoaded())
    admobInterstitial->Show();
  else
    RequestAdmobInterstitial();
}

bool MyAdsManager::IsInterstitialLoaded() const {
  return admobInterstitial && admobInterstitial->IsLoaded();
}

void MyAdsManager::RequestAndShowAdmobBanner(engine::ads::AdPosition position) {
  engine::Ref<MyAdsManager> self(this);
  // The previous banner goes with its last reference, so banners never pile up.
  admobBannerView = Ads().networkA().Create(AdFormat::Banner, admobBannerId, position);
  admobBannerView->onLoaded.Subscribe([self](const std::string& a) {
    if (self) self->HandleBannerLoaded(a);
  });
  admobBannerView->onFailedToLoad.Subscribe([self](const std::string& m) {
    if (self) self->HandleBannerFailedToLoad(m);
  });
  admobBannerView->onClosed.Subscribe([self](const std::string&) {
    if (self) self->HandleBannerClosed();
  });
  admobBannerView->Load();
}

void MyAdsManager::HideAdmobBanner() {
  if (admobBannerView) admobBannerView->Hide();
}

void MyAdsManager::RequestAdmobRewardedVideo() {
  engine::Ref<MyAdsManager> self(this);
  admobRewardBasedVideo = Ads().networkA().Create(AdFormat::Rewarded, admobRewardedId);
  auto& ad = *admobRewardBasedVideo;
  ad.onLoaded.Subscribe([self](const std::string& a) {
    if (self) self->HandleRewardedAdLoaded(a);
  });
  ad.onFailedToLoad.Subscribe([self](const std::string& m) {
    if (self) self->HandleRewardedAdFailedToLoad(m);
  });
  ad.onOpening.Subscribe([self](const std::string& a) {
    if (self) self->HandleRewardedAdOpening(a);
  });
  ad.onFailedToShow.Subscribe([self](const std::string& m) {
    if (self) self->HandleRewardedAdFailedToShow(m);
  });
  // Earning the reward and closing the ad are separate events, and only this one leads to the
  // reward being raised.
  ad.onEarnedReward.Subscribe([self](const engine::ads::Reward& r) {
    if (self) self->HandleAdmobEarnedReward(r);
  });
  ad.onClosed.Subscribe([self](const std::string& a) {
    if (self) self->HandleRewardedAdClosed(a);
  });
  ad.Load();
}

bool MyAdsManager::IsRewardedVideoLoaded() const {
  return admobRewardBasedVideo && admobRewardBasedVideo->IsLoaded();
}

// More than a query: when neither network has a video, it starts a network A load and returns
// false at once, so a later call may succeed.
bool MyAdsManager::IsRewardedVideoAvailable() {
  if (IsRewardedVideoLoaded() || IsVendorRewardedAvailable()) return true;
  RequestAdmobRewardedVideo();
  return false;
}

bool MyAdsManager::IsVendorInterstitialAvailable() const {
  return Ads().networkB().IsReady(vendorInterstitalId);
}

bool MyAdsManager::IsVendorRewardedAvailable() const {
  return Ads().networkB().IsReady(vendorRewardedId);
}

// Does nothing when the placement isn't ready; callers get no sign of it.
void MyAdsManager::ShowVendorInterstitial() {
  if (IsVendorInterstitialAvailable()) Ads().networkB().Show(vendorInterstitalId);
}

void MyAdsManager::ShowVendorRewardedVideo() {
  if (IsVendorRewardedAvailable()) Ads().networkB().Show(vendorRewardedId);
}

void MyAdsManager::ShowInterstitialAds(AdPriority priority) {
  // The `adPriority` field decides first. While it is Admob the argument is ignored, so a call
  // with VendorAds still tries network A first. With the field at VendorAds, a call passing Admob
  // shows nothing.
  if (adPriority == AdPriority::Admob) {
    if (IsInterstitialLoaded()) {
      admobInterstitial->Show();
    } else {
      ShowVendorInterstitial();
      // Requested whether or not network B had an ad to show, so that network A can serve a later
      // call.
      RequestAdmobInterstitial();
    }
    return;
  }
  // Vendor first: only for callers that ask for the vendor network.
  if (priority != AdPriority::VendorAds) return;
  if (IsVendorInterstitialAvailable()) {
    Ads().networkB().Show(vendorInterstitalId);
  } else if (IsInterstitialLoaded()) {
    admobInterstitial->Show();
  } else {
    ShowVendorInterstitial();
    RequestAdmobInterstitial();
  }
}

// Unlike ShowInterstitialAds, the argument alone picks the order here and the `adPriority` field
// is not read.
void MyAdsManager::ShowRewardedVideo(AdPriority priority) {
  if (priority == AdPriority::Admob) {
    if (IsRewardedVideoLoaded()) {
      admobRewardBasedVideo->Show();
    } else {
      ShowVendorRewardedVideo();
      RequestAdmobRewardedVideo();
    }
  } else if (priority == AdPriority::VendorAds) {
    if (IsVendorRewardedAvailable())
      Ads().networkB().Show(vendorRewardedId);
    else if (IsRewardedVideoLoaded())
      admobRewardBasedVideo->Show();
    else
      RequestAdmobRewardedVideo();
  }
}

void MyAdsManager::HandleBannerLoaded(const std::string& args) {
  Debug::Log("Banner Loaded: " + args);
}

void MyAdsManager::HandleBannerFailedToLoad(const std::string& message) {
  Debug::Log("Banner Failed to load: " + message);
  // The counter passes at 0, 1 and 2, which allows three retries; the next failure is only logged.
  // The count carries over from one request to the next.
  if (bannerRecheckCounter <= 2) {
    RequestAndShowAdmobBanner(bannerPosition);
    ++bannerRecheckCounter;
  }
}

void MyAdsManager::HandleBannerClosed() {
  Debug::Log("Banner Closed event received.");
}

void MyAdsManager::HandleInterstitialLoaded(const std::string& args) {
  Debug::Log("Interstitial Loaded " + args);
}

void MyAdsManager::HandleInterstitialFailedToLoad(const std::string& message) {
  Debug::Log("Interstitial Failed to load: " + message);
  // Same limit of three retries as the banner, with a counter of its own, so failures of one
  // format don't use up the other's.
  if (interRecheckCounter <= 2) {
    RequestAdmobInterstitial();
    ++interRecheckCounter;
  }
}

// The next interstitial starts loading as soon as this one closes, to be ready for the next show.
void MyAdsManager::HandleInterstitialClosed() {
  Debug::Log("Interstitial Closed event received.");
  RequestAdmobInterstitial();
}

void MyAdsManager::HandleRewardedAdLoaded(const std::string& args) {
  Debug::Log("HandleRewardedAdLoaded event received " + args);
}

// There is no automatic retry for rewarded videos; the next request comes from a caller, for
// example through IsRewardedVideoAvailable.
void MyAdsManager::HandleRewardedAdFailedToLoad(const std::string& message) {
  Debug::Log("HandleRewardedAdFailedToLoad event received with message: " + message);
}

void MyAdsManager::HandleRewardedAdOpening(const std::string& args) {
  Debug::Log("Rewarded Opening " + args);
}

void MyAdsManager::HandleRewardedAdFailedToShow(const std::string& message) {
  Debug::Log("Rewarded Failed To Load " + message);
}

void MyAdsManager::HandleAdmobEarnedReward(const engine::ads::Reward& reward) {
  onRewardedVideoCompleteEvent.Raise();
  RequestAdmobRewardedVideo();
  Debug::Log("HandleAdmobEarnedReward event rewarded " + reward.ToString());
}

void MyAdsManager::HandleRewardedAdClosed(const std::string& args) {
  Debug::Log("HandleRewardedAdClosed event closed " + args);
}

// Nothing to do: readiness is asked for with IsReady at the moment an ad is wanted.
void MyAdsManager::OnPlacementReady(const std::string&) {}

void MyAdsManager::OnPlacementError(const std::string& message) {
  Debug::Log(message);
}

void MyAdsManager::OnPlacementStart(const std::string&) {}

void MyAdsManager::OnPlacementFinish(const std::string& placementId,
                                     engine::ads::ShowResult result) {
  // Interstitials finish here too but carry no reward, so only the rewarded placement goes on.
  if (placementId != vendorRewardedId) return;
  switch (result) {
    case engine::ads::ShowResult::Finished:
      Debug::Log("Rewarded ad finished successfully");
      // Only a video watched to its end raises the event; a skipped or failed one is logged and
      // grants nothing.
      onRewardedVideoCompleteEvent.Raise();
      break;
    case engine::ads::ShowResult::Skipped:
      Debug::Log("Rewarded ad skipped by the user");
      break;
    case engine::ads::ShowResult::Failed:
      Debug::Log("Rewarded ad failed to show");
      break;
  }
}
