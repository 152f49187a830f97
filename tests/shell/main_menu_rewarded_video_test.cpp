// The main menu's rewarded video: its button asks for one while one is ready, and the menu pays
// its coins for a video watched to the end while the menu is open, once per video.
#include <gtest/gtest.h>

#include <string>

#include "menu_fixture.h"
#include "platform/ads.h"
#include "shell/currency_store.h"
#include "shell/kbr_main_menu.h"
#include "shell/my_ads_manager.h"

namespace {

using engine::ads::AdFormat;

class RewardedVideoTest : public menu_testing::MenuTest {
 protected:
  MyAdsManager& AdsManager() { return *MyAdsManager::instance.get(); }
  // Waits for the rewarded placement to load (a load may find no ad and be tried again).
  void UntilReady() {
    for (int i = 0; i < 60 * 30 && !AdsManager().IsVendorRewardedAvailable(); ++i) Frames(1);
    ASSERT_TRUE(AdsManager().IsVendorRewardedAvailable());
    Frames(1);  // the menu's button follows on its next update
  }
  // The video up on the screen, then played to its end, then the reports delivered.
  void WatchToTheEnd() {
    ASSERT_TRUE(Ads().fullscreen());
    ASSERT_EQ(Ads().fullscreen()->format, AdFormat::Rewarded);
    Seconds(Ads().networkB().tuning.showFrames / 60.0 + 1);
    ASSERT_FALSE(Ads().fullscreen());
  }
  bool ButtonUsable() {
    auto* button = Object("WatchRewardedVideo")->GetComponent<engine::Button>();
    return button && button->IsInteractable();
  }
};

TEST_F(RewardedVideoTest, AVideoWatchedToTheEndPaysItsCoinsOnce) {
  StartAt("MainMenu");
  ASSERT_TRUE(Object("WatchRewardedVideo"));
  EXPECT_EQ(
      Object("WatchRewardedVideo")->transform().Find("Caption")->GetComponent<engine::Text>()->text,
      "WATCH AD: +500 COINS");
  UntilReady();
  const int before = CurrencyStore::Get();
  for (int video = 1; video <= 2; ++video) {
    SCOPED_TRACE(video);
    ASSERT_TRUE(ButtonUsable());
    Press("WatchRewardedVideo");
    Frames(1);
    WatchToTheEnd();
    EXPECT_EQ(CurrencyStore::Get(), before + video * Kbr_MainMenu::kRewardedVideoCoins);
    EXPECT_EQ(TextOf("Coins"), std::to_string(CurrencyStore::Get())) << "the balance shown";
    Seconds(2);
    EXPECT_EQ(CurrencyStore::Get(), before + video * Kbr_MainMenu::kRewardedVideoCoins);
    UntilReady();
  }
}

TEST_F(RewardedVideoTest, ASkippedOrFailedVideoPaysNothing) {
  enum class Ending { ClosedEarly, FailedToShow };
  for (Ending ending : {Ending::ClosedEarly, Ending::FailedToShow}) {
    SCOPED_TRACE(ending == Ending::ClosedEarly ? "closed before its end" : "failed to show");
    RestartGame();
    StartAt("MainMenu");
    const int before = CurrencyStore::Get();
    if (ending == Ending::ClosedEarly) {
      UntilReady();
      Press("WatchRewardedVideo");
      Seconds(1);
      ASSERT_TRUE(Ads().fullscreen());
      Ads().CloseFullscreen();
    } else {
      // Asked for before one is ready, the network reports a failure.
      ASSERT_FALSE(AdsManager().IsVendorRewardedAvailable());
      Ads().networkB().Show(AdsManager().vendorRewardedId);
    }
    Seconds(Ads().networkB().tuning.showFrames / 60.0 + 1);
    EXPECT_FALSE(Ads().fullscreen());
    EXPECT_EQ(CurrencyStore::Get(), before);
  }
}

TEST_F(RewardedVideoTest, TheMenuStopsListeningWhenItGoes) {
  StartAt("MainMenu");
  UntilReady();
  ASSERT_EQ(AdsManager().onRewardedVideoCompleteEvent.size(), 1u);
  Press("PlayBtn");
  Frames(2);
  ASSERT_FALSE(Object("MainMenuController"));
  EXPECT_EQ(AdsManager().onRewardedVideoCompleteEvent.size(), 0u);
  // A video the car menu's visit plays to the end pays the main menu nothing.
  const int before = CurrencyStore::Get();
  // The car menu greets with an interstitial: out of the way first.
  Frames(60);
  if (Ads().fullscreen()) Ads().CloseFullscreen();
  UntilReady();
  AdsManager().ShowVendorRewardedVideo();
  Frames(1);
  WatchToTheEnd();
  EXPECT_EQ(CurrencyStore::Get(), before);
  // Back at the menu, it listens again, once.
  StartAt("MainMenu");
  EXPECT_EQ(AdsManager().onRewardedVideoCompleteEvent.size(), 1u);
}

}  // namespace
