// The ad networks' ads in the window: a banner where it was placed, a full-screen ad over
// the game that takes the pointer until its close button is clicked; a banner's own close box.
#include "platform/ads.h"

#include <stb/stb_image.h>

#include "frontend/ads_overlay.h"
#include "frontend/assets.h"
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

// Each full-screen ad shows its own house poster, from either network: over the poster's rect
// the window shows that picture, sampled on a grid away from its frame.
TEST_F(WindowTest, EachFullScreenAdShowsItsHousePoster) {
  Open([] { BuildRoadScene({}); });
  auto& service = engine().GetService<AdService>();
  service.networkA().tuning = NetworkTuning{1.0f, 1, 1, 100000};
  service.networkB().tuning = NetworkTuning{1.0f, 1, 1, 100000};
  service.networkA().Initialize(UnitNetwork::kTestAppId, nullptr);
  service.networkB().AddPlacement("full-placement", AdFormat::Interstitial);
  service.networkB().AddPlacement("rewarded-placement", AdFormat::Rewarded);
  service.networkB().Initialize("house", true);
  struct Case {
    bool networkA;
    AdFormat format;
    const char* unit;
  };
  const Case cases[] = {{true, AdFormat::Interstitial, "full-unit"},
                        {true, AdFormat::Rewarded, "rewarded-unit"},
                        {false, AdFormat::Interstitial, "full-placement"},
                        {false, AdFormat::Rewarded, "rewarded-placement"}};
  std::shared_ptr<AdUnit> unit;
  for (const Case& c : cases) {
    std::string what = std::string(c.networkA ? "A " : "B ") + c.unit;
    if (c.networkA) {
      unit = service.networkA().Create(c.format, c.unit);
      unit->Load();
      for (int i = 0; i < 20 && !unit->IsLoaded(); ++i) Step(1);
      unit->Show();
    } else {
      for (int i = 0; i < 40 && !service.networkB().IsReady(c.unit); ++i) Step(1);
      service.networkB().Show(c.unit);
    }
    Step(2);
    ASSERT_TRUE(service.fullscreen()) << what;
    frontend::Picture p = window_->Capture();
    if (const char* keep = std::getenv("RACER_TEST_SHOTS"))
      frontend::WritePng(p, std::string(keep) + "/ad_" + c.unit + ".png");
    // Not a trace of the game's score label under the ad.
    GameObject* score = GameObject::Find("Score");
    ASSERT_TRUE(score);
    score->SetActive(false);
    frontend::Picture bare = window_->Capture();
    score->SetActive(true);
    int traces = 0;
    for (int y = 0; y < height() / 4; ++y)
      for (int x = 0; x < width() / 4; ++x) {
        Pixel u = At(p, x, y), v = At(bare, x, y);
        if (std::abs(u.r - v.r) + std::abs(u.g - v.g) + std::abs(u.b - v.b) > 3) ++traces;
      }
    EXPECT_EQ(traces, 0) << what << ": the game shows through the ad";

    frontend::HousePoster poster = frontend::HousePosterOf(c.format);
    int pw = 0, ph = 0, channels = 0;
    std::string file = frontend::AssetPath(poster.picture).string();
    unsigned char* picture = stbi_load(file.c_str(), &pw, &ph, &channels, 3);
    ASSERT_TRUE(picture) << file;
    int matching = 0, samples = 0;
    for (float u = 0.1f; u < 0.95f; u += 0.1f)
      for (float v = 0.15f; v < 0.9f; v += 0.15f) {
        const unsigned char* want =
            picture + (static_cast<size_t>(v * ph) * pw + static_cast<size_t>(u * pw)) * 3;
        Vector2 at = frontend::CanvasToWindow(
            {poster.rect.x + u * poster.rect.width, poster.rect.y + (1 - v) * poster.rect.height},
            width(), height());
        Pixel got = At(p, static_cast<int>(at.x), static_cast<int>(at.y));
        ++samples;
        if (std::abs(got.r - want[0]) + std::abs(got.g - want[1]) + std::abs(got.b - want[2]) < 60)
          ++matching;
      }
    stbi_image_free(picture);
    EXPECT_GT(matching, samples * 8 / 10) << what << ": " << poster.picture;

    PushMouse(CentreOf(frontend::kAdCloseRect), true);
    PushMouse(CentreOf(frontend::kAdCloseRect), false);
    Step(3);
    ASSERT_FALSE(service.fullscreen()) << what;
  }
}

}  // namespace
}  // namespace frontend_test
