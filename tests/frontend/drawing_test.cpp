// What the window draws: the road, the car, the HUD text, the button, fills and textures.
#include <stb/stb_image.h>
#include <stb/stb_image_write.h>

#include "platform/run_summary.h"
#include "window_fixture.h"

namespace frontend_test {
namespace {

using namespace engine;

frontend::Picture LoadPng(const std::string& path) {
  frontend::Picture p;
  int channels = 0;
  unsigned char* data = stbi_load(path.c_str(), &p.width, &p.height, &channels, 4);
  if (!data) return p;
  p.rgba.assign(data, data + static_cast<size_t>(p.width) * p.height * 4);
  stbi_image_free(data);
  return p;
}

using RunWindowTest = testing_support::WorldTest;

// --unpaced: frames follow one another at once, and the summary says the rate was not held.
TEST_F(RunWindowTest, UnpacedRunSaysSoInTheSummary) {
  engine().catalogue().Add("Road", [] { BuildRoadScene({}); });
  RunOptions options;
  options.frames = 20;
  options.unpaced = true;
  RunOutcome out = frontend::RunWindow(engine(), options, "Road", nullptr);
  ASSERT_EQ(out.exitCode, 0) << out.error;
  Json window = engine().GetService<RunSummary>().Build(out.wallSeconds)["window"];
  EXPECT_EQ(window["paced"], false);
  EXPECT_EQ(window["framesDrawn"], 20);
  EXPECT_GT(window["framesPerSecond"].get<double>(), 0.0);
}

// The path a player's run takes: RunWindow starts the scene, runs by the real clock and
// saves the last frame at exit.
TEST_F(RunWindowTest, ScreenshotShowsRoadCarHudAndButton) {
  engine().catalogue().Add("Road", [] { BuildRoadScene({}); });
  RunOptions options;
  options.seconds = 1.0;
  options.screenshot = (dataDir() / "shot.png").string();
  RunOutcome out = frontend::RunWindow(engine(), options, "Road", nullptr);
  ASSERT_EQ(out.exitCode, 0) << out.error;
  EXPECT_EQ(engine().activeSceneName(), "Road");
  EXPECT_GE(engine().time().unscaledTime, 1.0);
  Json summary = engine().GetService<RunSummary>().Build(out.wallSeconds);
  EXPECT_GT(summary["window"]["framesDrawn"].get<long long>(), 10);
  EXPECT_GT(summary["window"]["firstFrameSeconds"].get<double>(), 0.0);
  // Paced to the default 60 a second: a second of play never draws many more.
  EXPECT_EQ(summary["window"]["paced"], true);
  EXPECT_LE(summary["window"]["framesDrawn"].get<long long>(), 64);

  frontend::Picture p = LoadPng(*options.screenshot);
  if (const char* keep = std::getenv("RACER_TEST_SHOTS"))  // to look at it
    std::filesystem::copy_file(*options.screenshot, std::string(keep) + "/road.png",
                               std::filesystem::copy_options::overwrite_existing);
  ASSERT_EQ(p.width, 1280);
  ASSERT_EQ(p.height, 720);
  // Sky above the horizon, the road below it on both sides of the car.
  EXPECT_TRUE(Near(At(p, 640, 40), kSky, 8));
  Vector2 roadLeft = Project({-3, 0, 4}, 1280, 720), roadFar = Project({0, 0, 80}, 1280, 720);
  Pixel left = At(p, static_cast<int>(roadLeft.x), static_cast<int>(roadLeft.y));
  Pixel far = At(p, static_cast<int>(roadFar.x), static_cast<int>(roadFar.y));
  for (Pixel road : {left, far}) {
    EXPECT_TRUE(std::abs(road.r - road.g) < 12 && std::abs(road.g - road.b) < 12 && road.r > 40)
        << road.r << "," << road.g << "," << road.b;
    EXPECT_FALSE(Near(road, kSky, 30));
  }
  // The car: red where its back face projects.
  Vector2 car = Project({0, 0.6f, -2}, 1280, 720);
  Pixel c = At(p, static_cast<int>(car.x), static_cast<int>(car.y));
  EXPECT_GT(c.r, 2 * c.g) << c.r << "," << c.g << "," << c.b;
  EXPECT_GT(c.r, 100);
  // Beside the car at the same height: no red.
  Pixel beside =
      At(p, static_cast<int>(Project({-3.2f, 0.6f, -2}, 1280, 720).x), static_cast<int>(car.y));
  EXPECT_LT(beside.r, 2 * beside.g + 10);

  // HUD text: a good share of its rect in the label's yellow, nothing yellow below it.
  Box hud = WindowBox(kHudRect, 1280, 720);
  auto yellow = [](Pixel q) { return q.r > 200 && q.g > 160 && q.b < 90; };
  int inHud = CountIn(p, hud.x0, hud.y0, hud.x1, hud.y1, yellow);
  EXPECT_GT(inHud, 400);
  EXPECT_LT(inHud, (hud.x1 - hud.x0) * (hud.y1 - hud.y0) / 2);  // letters, not a filled box
  EXPECT_EQ(CountIn(p, hud.x0, hud.y1 + 20, hud.x1, hud.y1 + 80, yellow), 0);
  // The button: green with the white caption in its middle.
  Box btn = WindowBox(kButtonRect, 1280, 720);
  EXPECT_TRUE(Near(At(p, btn.x0 + 6, btn.y0 + 6), kButton, 10));
  EXPECT_GT(CountIn(p, btn.x0, btn.y0, btn.x1, btn.y1,
                    [](Pixel q) { return q.r > 230 && q.g > 230 && q.b > 230; }),
            100);
}

TEST_F(RunWindowTest, UnwritableScreenshotFailsTheRun) {
  engine().catalogue().Add("Road", [] { BuildRoadScene({}); });
  RunOptions options;
  options.frames = 2;
  options.screenshot = (dataDir() / "missing" / "dir" / "shot.png").string();
  RunOutcome out = frontend::RunWindow(engine(), options, "Road", nullptr);
  EXPECT_EQ(out.exitCode, 2);
  EXPECT_NE(out.error.find("screenshot"), std::string::npos);
}

TEST_F(RunWindowTest, NoDisplayTellsHowToRun) {
  std::string saved = std::getenv("DISPLAY") ? std::getenv("DISPLAY") : "";
  unsetenv("DISPLAY");
  RunOptions options;
  options.frames = 1;
  RunOutcome out = frontend::RunWindow(engine(), options, "Road", nullptr);
  if (!saved.empty()) setenv("DISPLAY", saved.c_str(), 1);
  EXPECT_EQ(out.exitCode, 2);
  EXPECT_NE(out.error.find("DISPLAY"), std::string::npos) << out.error;
  EXPECT_NE(out.error.find("--headless"), std::string::npos) << out.error;
}

// Bars: a horizontal fill of 0.25 draws the left quarter only; canvas-group alpha and
// colour alpha dim what is under them.
TEST_F(WindowTest, FillAmountAndGroupAlpha) {
  Open([] {
    MakeCamera();
    auto& canvas = MakeCanvas();
    auto& bar = MakeChild(canvas, "Bar", {0, 0}, {400, 100});
    auto& img = bar.AddComponent<Image>();
    img.color = Color::white();
    img.type = Image::Type::Filled;
    img.fillAmount = 0.25f;
    auto& faded = MakeChild(canvas, "Faded", {0, -200}, {200, 100});
    faded.AddComponent<CanvasGroup>().alpha = 0.5f;
    faded.AddComponent<Image>().color = Color::white();
  });
  Step(2);
  frontend::Picture p = window_->Capture();
  Box bar = WindowBox({440, 310, 400, 100}, width(), height());
  int mid = (bar.y0 + bar.y1) / 2;
  EXPECT_TRUE(Near(At(p, bar.x0 + 50, mid), Color::white(), 4));
  EXPECT_TRUE(Near(At(p, bar.x0 + 300, mid), kSky, 4));
  Box faded = WindowBox({540, 110, 200, 100}, width(), height());
  Pixel f = At(p, (faded.x0 + faded.x1) / 2, (faded.y0 + faded.y1) / 2);
  Color half = Color::Lerp(kSky, Color::white(), 0.5f);
  EXPECT_TRUE(Near(f, half, 6)) << f.r << "," << f.g << "," << f.b;
}

// A texture is drawn with the material's offset: shifting by half swaps its two halves.
TEST_F(WindowTest, TextureOffsetScrollsThePicture) {
  std::string file = (dataDir() / "halves.png").string();
  {
    std::vector<unsigned char> px(64 * 64 * 4);
    for (int y = 0; y < 64; ++y)
      for (int x = 0; x < 64; ++x) {
        unsigned char* q = &px[(y * 64 + x) * 4];
        q[0] = x < 32 ? 255 : 0;
        q[1] = 0;
        q[2] = x < 32 ? 0 : 255;
        q[3] = 255;
      }
    ASSERT_TRUE(stbi_write_png(file.c_str(), 64, 64, 4, px.data(), 64 * 4));
  }
  MaterialRef material;
  Open([&] {
    MakeCamera();
    RenderSettings::Current().ambientLight = Color::white();
    auto& quad =
        MakeMesh("Screen", PrimitiveType::Quad, {0, kCameraY, 0}, {8, 4, 1}, Color::white());
    material = quad.GetComponent<MeshRenderer>()->material;
    material->texture = file;
    material->emission = Color::white();
  });
  Step(1);
  Vector2 leftSide = Project({-2, kCameraY, 0}, width(), height());
  auto leftPixel = [&] {
    frontend::Picture p = window_->Capture();
    return At(p, static_cast<int>(leftSide.x), static_cast<int>(leftSide.y));
  };
  Pixel before = leftPixel();
  EXPECT_GT(before.r, 200);
  EXPECT_LT(before.b, 60);
  material->textureOffset = {0.5f, 0};
  Step(1);
  Pixel after = leftPixel();
  EXPECT_LT(after.r, 60);
  EXPECT_GT(after.b, 200);
}

// Fog tints far objects toward its colour; a lens flare glows where its object projects.
TEST_F(WindowTest, FogAndLensFlare) {
  Open([] {
    MakeCamera();
    auto& s = RenderSettings::Current();
    s.fog = true;
    s.fogMode = FogMode::Linear;
    s.fogStartDistance = 0;
    s.fogEndDistance = 60;
    s.fogColor = {0.9f, 0.9f, 0.9f, 1};
    MakeMesh("FarWall", PrimitiveType::Box, {-6, kCameraY, 40}, {6, 6, 1}, {0, 0, 0, 1});
    MakeMesh("NearWall", PrimitiveType::Box, {6, kCameraY, 0}, {4, 4, 1}, {0, 0, 0, 1});
    auto& sun = GameObject::Create("Flare");
    sun.AddComponent<LensFlare>().color = Color::white();
    sun.transform().SetPosition({0, kCameraY + 12, 60});
  });
  Step(1);
  frontend::Picture p = window_->Capture();
  Vector2 far = Project({-6, kCameraY, 40}, width(), height());
  Vector2 near = Project({6, kCameraY, 0}, width(), height());
  Pixel pf = At(p, static_cast<int>(far.x), static_cast<int>(far.y));
  Pixel pn = At(p, static_cast<int>(near.x), static_cast<int>(near.y));
  EXPECT_GT(pf.r, pn.r + 60) << pf.r << " vs " << pn.r;
  Vector2 flare = Project({0, kCameraY + 12, 60}, width(), height());
  Pixel glow = At(p, static_cast<int>(flare.x), static_cast<int>(flare.y));
  Pixel sky = At(p, 20, 20);
  EXPECT_GT(glow.r + glow.g + glow.b, sky.r + sky.g + sky.b + 150);
}

// A lamp's flare glows on the face it sits on but not through a body standing in front of it:
// a traffic car's brake lamps hide behind the player's car.
TEST_F(WindowTest, LensFlareHiddenBehindNearerGeometry) {
  Open([] {
    MakeCamera();
    RenderSettings::Current().fog = false;
    // The lamp on the near face of a far box, and a second lamp behind a near box.
    MakeMesh("FarCar", PrimitiveType::Box, {-4, kCameraY, 21}, {2, 2, 2}, {0, 0, 0, 1});
    auto& onFace = GameObject::Create("OnFace");
    onFace.AddComponent<LensFlare>().color = {1, 0.1f, 0.1f, 1};
    onFace.transform().SetPosition({-4, kCameraY, 20});
    MakeMesh("NearCar", PrimitiveType::Box, {4, kCameraY, 2}, {3, 3, 1}, {0, 0, 0, 1});
    auto& hidden = GameObject::Create("Hidden");
    hidden.AddComponent<LensFlare>().color = {1, 0.1f, 0.1f, 1};
    hidden.transform().SetPosition({4 * 30.0f / 10, kCameraY, 22});  // on the ray past NearCar
  });
  Step(1);
  frontend::Picture p = window_->Capture();
  Vector2 shown = Project({-4, kCameraY, 20}, width(), height());
  Vector2 behind = Project({4, kCameraY, 2}, width(), height());
  Pixel lit = At(p, static_cast<int>(shown.x), static_cast<int>(shown.y));
  Pixel dark = At(p, static_cast<int>(behind.x), static_cast<int>(behind.y));
  EXPECT_GT(lit.r, 150) << lit.r;
  EXPECT_LT(dark.r, 40) << dark.r;
}

// Particles are drawn as billboards in their colour, unless the graphics level is low.
TEST_F(WindowTest, ParticlesAreDrawn) {
  Open([] {
    MakeCamera();
    auto& go = GameObject::Create("Sparks");
    go.transform().SetPosition({0, kCameraY, 5});
    auto& ps = go.AddComponent<ParticleSystem>();
    ps.startColor = {1, 0.5f, 0, 1};
    ps.startSpeed = 0;
    ps.startSize = 3;
    ps.startLifetime = 100;
    ps.burst = 5;
  });
  Step(2);
  frontend::Picture p = window_->Capture();
  Vector2 c = Project({0, kCameraY, 5}, width(), height());
  Pixel px = At(p, static_cast<int>(c.x), static_cast<int>(c.y));
  EXPECT_GT(px.r, 200);
  EXPECT_LT(px.b, 120);

  // The garage's LOW graphics draw no particles; the sky shows through.
  QualitySettings::SetLevel(0);
  Step(1);
  Pixel low = At(window_->Capture(), static_cast<int>(c.x), static_cast<int>(c.y));
  QualitySettings::SetLevel(QualitySettings::kLevels - 1);
  EXPECT_LT(low.r, 150) << low.r;
}

// The busy scene of the speed report: 200 boxes, 50 UI elements, drawn unpaced. The frame
// rate is printed, not asserted; what is asserted is that all of it was drawn.
TEST_F(WindowTest, BusySceneDrawsEverything) {
  Open([] { BuildRoadScene({nullptr, 200, 50}); });
  Step(5);
  auto start = std::chrono::steady_clock::now();
  const int frames = 120;
  Step(frames);
  double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  std::printf(
      "busy scene (202 meshes, %d graphics) at %dx%d: %.1f frames per second; first frame %.3f s\n",
      window_->stats().lastGraphics, width(), height(), frames / seconds,
      window_->stats().firstFrameSeconds);
  RecordProperty("framesPerSecond", std::to_string(frames / seconds));
  EXPECT_EQ(window_->stats().lastMeshes, 202);
  EXPECT_EQ(window_->stats().lastGraphics, 2 + 1 + 50);  // HUD, button + caption, the items
  frontend::Picture p = window_->Capture();
  Vector2 traffic = Project({2.5f, 0.6f, 12 - 1.8f}, width(), height());
  Pixel t = At(p, static_cast<int>(traffic.x), static_cast<int>(traffic.y));
  EXPECT_GT(t.b, t.r + 60);
}

}  // namespace
}  // namespace frontend_test
