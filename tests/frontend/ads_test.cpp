// The ad networks' ads in the window: a banner where it was placed, a full-screen ad over
// the game that takes the pointer until its close button is clicked; a banner's own close box.
#include "platform/ads.h"
#include "frontend/ads_overlay.h"
#include "window_fixture.h"

namespace frontend_test {
namespace {

using namespace engine;
using namespace engine::ads;

TEST_F(WindowTest, AdsAreDrawnAndCloseOnTheirButton) {
  int clicks = 0;
  Open([&] { BuildRoadScene({&clicks}); });
  auto& service = engine().GetService<AdService>();
  service.networkA().tuning = NetworkTuning{1.0f, 1, 1, 100000};
  service.networkA().Initialize(UnitNetwork::kTestAppId, nullptr);
  auto banner = service.networkA().Create(AdFormat::Banner, "banner-unit", AdPosition::Top);
  auto interstitial = service.networkA().Create(AdFormat::Interstitial, "full-unit");
  bool closed = false;
  interstitial->onClosed.Subscribe([&](const std::string&) { closed = true; });
  banner->Load();
  interstitial->Load();
  for (int i = 0; i < 20 && !interstitial->IsLoaded(); ++i) Step(1);
  ASSERT_TRUE(interstitial->IsLoaded());
  ASSERT_TRUE(banner->visible());

  // The banner: a light strip at the top centre, over the sky.
  frontend::Picture p = window_->Capture();
  Vector2 top = frontend::CanvasToWindow({640, 720 - 10}, width(), height());
  EXPECT_GT(At(p, static_cast<int>(top.x), static_cast<int>(top.y)).r, 200);

  interstitial->Show();
  Step(2);
  ASSERT_TRUE(service.fullscreen());
  p = window_->Capture();
  Vector2 road = Project({-3, 0, 4}, width(), height());
  Pixel covered = At(p, static_cast<int>(road.x), static_cast<int>(road.y));
  EXPECT_LT(covered.r + covered.g + covered.b, 100);  // the game is hidden under the ad
  if (const char* keep = std::getenv("RACER_TEST_SHOTS"))
    frontend::WritePng(p, std::string(keep) + "/ad.png");

  // A click where the game's button is drawn does not reach it while the ad is up.
  PushMouse(CentreOf(kButtonRect), true);
  PushMouse(CentreOf(kButtonRect), false);
  Step(2);
  EXPECT_EQ(clicks, 0);
  EXPECT_TRUE(service.fullscreen());

  PushMouse(CentreOf(frontend::kAdCloseRect), true);
  PushMouse(CentreOf(frontend::kAdCloseRect), false);
  Step(3);
  EXPECT_FALSE(service.fullscreen());
  EXPECT_TRUE(closed);
  PushMouse(CentreOf(kButtonRect), true);
  PushMouse(CentreOf(kButtonRect), false);
  Step(2);
  EXPECT_EQ(clicks, 1);

  // The banner closes on the small box at its right end, and says so next frame.
  bool bannerClosed = false;
  banner->onClosed.Subscribe([&](const std::string&) { bannerClosed = true; });
  const Vector2 closeBox = frontend::CanvasToWindow({640 + 320 - 30, 720 - 50}, width(), height());
  PushMouse(closeBox, true);
  PushMouse(closeBox, false);
  Step(3);
  EXPECT_FALSE(banner->visible());
  EXPECT_TRUE(bannerClosed);
  EXPECT_FALSE(Input::GetKey(KeyCode::Mouse0));
  p = window_->Capture();
  EXPECT_LT(At(p, static_cast<int>(top.x), static_cast<int>(top.y)).r, 200);  // sky again
}

}  // namespace
}  // namespace frontend_test
