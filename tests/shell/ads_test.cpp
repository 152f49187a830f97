/*
 * Exercises the ad manager against two ad networks whose fill rate the tests set, 0 making loads
 * fail and 1 making them succeed. A test sets the rates, builds a MyAdsManager and runs frames so
 * that initialisation and loading can finish. It then shows ads on the manager or through the
 * static Kbr_AdsManager facade. The outcome is read from AdService, from the manager's fields and
 * from the log.
 */
#include <gtest/gtest.h>

#include "platform/ads.h"
#include "platform/run_summary.h"
#include "shell/kbr_ads_manager.h"
#include "shell_fixture.h"

using engine::ads::AdFormat;
using engine::ads::AdService;

namespace {

class AdsTest : public shell_testing::ShellTest {
 protected:
  AdService& ads() { return engine().GetService<AdService>(); }
  // The first rate governs the network behind the Admob units, the second the vendor's. Tests that
  // need certain results set both before making the manager, since its loads start in the frames
  // that follow.
  void FillRates(float a, float b) {
    ads().networkA().tuning.fillRate = a;
    ads().networkB().tuning.fillRate = b;
  }
  // The fields are filled after AddComponent and must be in place before the first frame, when the
  // manager starts up. The banner position is Bottom so that it differs from the Top that the
  // facade asks for.
  MyAdsManager& MakeManager(AdPriority priority = AdPriority::Admob) {
    auto& m = engine::GameObject::Create("Ads").AddComponent<MyAdsManager>();
    m.adType = AdType::LiveAds;
    m.adPriority = priority;
    m.bannerPosition = engine::ads::AdPosition::Bottom;
    m.appID = "app";
    m.admobInterstitalId = "inter";
    m.admobBannerId = "banner";
    m.admobRewardedId = "rewarded";
    m.vendorId = "game";
    m.vendorInterstitalId = "video";
    m.vendorRewardedId = "rewardedVideo";
    return m;
  }
  // Counts by prefix because a failure's reason follows the fixed text.
  int LinesStartingWith(const std::string& prefix) const {
    int n = 0;
    for (const auto& line : log_.lines())
      if (line.text.rfind(prefix, 0) == 0) ++n;
    return n;
  }
  // Long enough for initialisation, a load and a full-screen show to end.
  void Settle() { Frames(400); }
};

TEST_F(AdsTest, FailedInterstitialLoadsRetryThreeTimesThenWaitForARequest) {
  FillRates(0, 0);
  MyAdsManager& m = MakeManager();
  Settle();
  // The first load and three retries make 4 failures, while the counter counts just the retries
  // and ends at 3.
  EXPECT_EQ(LinesStartingWith("Interstitial Failed to load: "), 4);
  EXPECT_EQ(m.interRecheckCounter, 3);
  EXPECT_EQ(LinesStartingWith("HandleRewardedAdFailedToLoad event received with message: "), 1)
      << "rewarded loads are not retried automatically";
  // A second long wait shows that the retries have stopped for good.
  Settle();
  EXPECT_EQ(LinesStartingWith("Interstitial Failed to load: "), 4);

  m.ShowInterstitialAds(AdPriority::Admob);  // not loaded: asks again
  Settle();
  // The explicit request adds one failure, 4 + 1 = 5. Its failure starts no new retries because
  // the counter is still at its limit.
  EXPECT_EQ(LinesStartingWith("Interstitial Failed to load: "), 5);
  EXPECT_EQ(m.interRecheckCounter, 3) << "the counter never decreases";
  EXPECT_FALSE(ads().fullscreen());
}

TEST_F(AdsTest, FailedBannerLoadsRetryThreeTimesAtTheSetPosition) {
  FillRates(0, 0);
  // The facade's banner calls depend on the save record, whose RemoveAds can suppress them.
  LoadFresh();
  MyAdsManager& m = MakeManager();
  Frames(30);
  Kbr_AdsManager::ShowBanner(0);
  ASSERT_TRUE(m.admobBannerView);
  EXPECT_EQ(m.admobBannerView->position(), engine::ads::AdPosition::Top);
  Settle();
  EXPECT_EQ(LinesStartingWith("Banner Failed to load: "), 4);
  EXPECT_EQ(m.bannerRecheckCounter, 3);
  // The facade's first banner was at the top; the retries use the manager's own bannerPosition
  // instead.
  EXPECT_EQ(m.admobBannerView->position(), engine::ads::AdPosition::Bottom);
}

TEST_F(AdsTest, RemoveAdsSuppressesBannersAndInterstitialsButNotHiding) {
  FillRates(1, 1);
  LoadFresh();
  MyAdsManager& m = MakeManager();
  Frames(100);
  Kbr_AdsManager::ShowBanner(0);
  Frames(60);
  ASSERT_EQ(ads().VisibleBanners().size(), 1u);
  EXPECT_TRUE(log_.Contains("Banner Loaded: banner"));

  SaveData::Instance->RemoveAds = true;
  // Keeping the old view lets the next check tell an untouched banner from a newly requested one.
  auto banner = m.admobBannerView;
  Kbr_AdsManager::ShowBanner(0);
  EXPECT_EQ(m.admobBannerView, banner) << "no new banner requested";
  // By now an interstitial has had time to load, so it is RemoveAds that holds it back.
  Kbr_AdsManager::ShowInterstitial(0);
  EXPECT_FALSE(ads().fullscreen());
  Kbr_AdsManager::HideBanner();
  EXPECT_TRUE(ads().VisibleBanners().empty());
}

TEST_F(AdsTest, AdmobPriorityShowsItsInterstitialAndRequestsTheNextOnClose) {
  FillRates(1, 1);
  LoadFresh();
  MyAdsManager& m = MakeManager();
  Frames(100);
  ASSERT_TRUE(m.IsInterstitialLoaded());
  EXPECT_TRUE(log_.Contains("Initialized"));
  EXPECT_TRUE(log_.Contains("Interstitial Loaded inter"));
  Kbr_AdsManager::ShowInterstitial(0);
  ASSERT_TRUE(ads().fullscreen());
  EXPECT_EQ(ads().fullscreen()->network, "NetworkA");
  EXPECT_EQ(ads().fullscreen()->format, AdFormat::Interstitial);
  // Long enough for the show to end and for the load requested on closing to finish as well.
  Settle();
  EXPECT_FALSE(ads().fullscreen());
  EXPECT_TRUE(log_.Contains("Interstitial Closed event received."));
  EXPECT_TRUE(m.IsInterstitialLoaded()) << "the next one was requested and loaded";

  engine::Json summary = engine().GetService<engine::RunSummary>().Build(0)["ads"];
  // Only ads that were shown count; the next interstitial, loaded but not shown, does not.
  EXPECT_EQ(summary["count"], 1);
  EXPECT_EQ(summary["shown"][0]["network"], "NetworkA");
  EXPECT_EQ(summary["shown"][0]["format"], "interstitial");
}

TEST_F(AdsTest, AdmobPriorityFallsBackToTheVendorWhenNothingIsLoaded) {
  // The Admob side never fills and the vendor always does, so a request for Admob has only the
  // vendor's ad to fall back on.
  FillRates(0, 1);
  MyAdsManager& m = MakeManager();
  Frames(100);
  ASSERT_TRUE(m.IsVendorInterstitialAvailable());
  m.ShowInterstitialAds(AdPriority::Admob);
  ASSERT_TRUE(ads().fullscreen());
  EXPECT_EQ(ads().fullscreen()->network, "NetworkB");
  EXPECT_EQ(ads().fullscreen()->unit, "video");
}

TEST_F(AdsTest, VendorPriorityShowsNothingThroughTheFacade) {
  FillRates(1, 1);
  LoadFresh();
  // With vendor priority set, neither the facade nor a request for Admob shows anything, although
  // both networks have an ad ready. Only a direct request for the vendor does.
  MyAdsManager& m = MakeManager(AdPriority::VendorAds);
  Frames(100);
  ASSERT_TRUE(m.IsInterstitialLoaded());
  ASSERT_TRUE(m.IsVendorInterstitialAvailable());
  Kbr_AdsManager::ShowInterstitial(0);
  m.ShowInterstitialAds(AdPriority::Admob);
  Frames(2);
  EXPECT_FALSE(ads().fullscreen());
  // shown() also covers ads that are already over, so nothing can have appeared and closed
  // unnoticed.
  EXPECT_TRUE(ads().shown().empty());

  m.ShowInterstitialAds(AdPriority::VendorAds);  // vendor first when asked for it
  ASSERT_TRUE(ads().fullscreen());
  EXPECT_EQ(ads().fullscreen()->network, "NetworkB");
}

TEST_F(AdsTest, RewardedVideosPayOnlyWhenWatchedToTheEnd) {
  FillRates(1, 1);
  MyAdsManager& m = MakeManager();
  int rewards = 0;
  // One counter for both networks: it reaches 1 after the full Admob video and 2 after the full
  // vendor video, and the two early closes leave it unchanged.
  m.onRewardedVideoCompleteEvent.Subscribe([&] { ++rewards; });
  Frames(100);
  ASSERT_TRUE(m.IsRewardedVideoAvailable());

  m.ShowRewardedVideo(AdPriority::Admob);
  ASSERT_TRUE(ads().fullscreen());
  EXPECT_EQ(ads().fullscreen()->format, AdFormat::Rewarded);
  Settle();
  EXPECT_EQ(rewards, 1);
  EXPECT_TRUE(log_.Contains("Rewarded Opening rewarded"));
  EXPECT_TRUE(log_.Contains("HandleAdmobEarnedReward event rewarded 1 coins"));
  EXPECT_TRUE(log_.Contains("HandleRewardedAdClosed event closed rewarded"));

  ASSERT_TRUE(m.IsRewardedVideoLoaded()) << "a new one after the reward";
  m.ShowRewardedVideo(AdPriority::Admob);
  // Ten frames are enough to be inside the video but not to reach its end, so the close below
  // earns nothing.
  Frames(10);
  ads().CloseFullscreen();  // the player closes it early
  Frames(5);
  EXPECT_EQ(rewards, 1);

  Frames(100);
  ASSERT_TRUE(m.IsVendorRewardedAvailable());
  Kbr_AdsManager::ShowRewardedVideo(0);  // the facade goes to the vendor
  ASSERT_TRUE(ads().fullscreen());
  EXPECT_EQ(ads().fullscreen()->unit, "rewardedVideo");
  Settle();
  EXPECT_EQ(rewards, 2);
  EXPECT_TRUE(log_.Contains("Rewarded ad finished successfully"));

  m.ShowRewardedVideo(AdPriority::VendorAds);
  Frames(3);
  ads().CloseFullscreen();
  Frames(3);
  EXPECT_TRUE(log_.Contains("Rewarded ad skipped by the user"));
  EXPECT_EQ(rewards, 2);
  // Only three frames have passed since the skip, too few for the vendor's next video to load.
  m.ShowVendorRewardedVideo();  // not ready again yet: nothing
  EXPECT_FALSE(ads().fullscreen());
}

TEST_F(AdsTest, TestModeUsesTheNetworksTestIdentifiers) {
  MyAdsManager& m = MakeManager();
  // Set before the first frame, because the identifiers are replaced when the manager starts up.
  m.adType = AdType::TestAds;
  Frames(1);
  EXPECT_EQ(m.admobInterstitalId, engine::ads::UnitNetwork::kTestInterstitialId);
  EXPECT_EQ(m.appID, engine::ads::UnitNetwork::kTestAppId);
  EXPECT_EQ(m.vendorRewardedId, "rewardedVideo") << "vendor placements stay";
  EXPECT_TRUE(ads().networkB().testMode());
}

// The calls are made both before and after LoadFresh(), so neither state may make the facade fail
// or log an error.
TEST_F(AdsTest, FacadeWithoutAManagerDoesNothing) {
  Kbr_AdsManager::ShowBanner(0);
  Kbr_AdsManager::ShowInterstitial(0);
  Kbr_AdsManager::ShowRewardedVideo(0);
  Kbr_AdsManager::HideBanner();
  LoadFresh();
  Kbr_AdsManager::ShowBanner(0);
  Frames(100);
  EXPECT_TRUE(ads().shown().empty());
  EXPECT_EQ(log_.Count(engine::LogLevel::Error), 0);
}

TEST_F(AdsTest, InstanceFindsAManagerOfTheSceneAndKeepsIt) {
  MyAdsManager& m = MakeManager();
  // Clearing the stored pointer forces Instance() to search the scene. It then stores what it
  // found and marks the object to survive scene changes.
  MyAdsManager::instance.reset();
  EXPECT_EQ(MyAdsManager::Instance(), &m);
  EXPECT_TRUE(m.gameObject().dontDestroyOnLoad());
  EXPECT_EQ(MyAdsManager::instance.get(), &m);
}

}  // namespace
