// The game's own scenes in the window: the binary as a player starts it, and a click on a
// button of a real screen at the place it is drawn.
#include <stb/stb_image.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "app/scenes/catalogue.h"
#include "app/scenes/ui_kit.h"
#include "window_fixture.h"

namespace frontend_test {
namespace {

using namespace engine;

std::string ReadAll(const std::filesystem::path& p) {
  std::ifstream in(p);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// Where the consent dialog's "I agree" button sits: the dialog is 40 below the centre,
// the button 170 right of and 140 below the dialog's centre, 300×70.
const Rect kAgreeRect{640 + 170 - 150, 360 - 40 - 140 - 35, 300, 70};

class BinaryTest : public testing_support::WorldTest {
 protected:
  int Run(const std::string& args, const std::string& env = "") {
    std::string cmd = env + " '" RACER_BINARY "' " + args + " --data-dir '" + dataDir().string() +
                      "' >'" + (dataDir() / "out.txt").string() + "' 2>'" +
                      (dataDir() / "err.txt").string() + "'";
    int status = std::system(cmd.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
};

// `racer --seconds 1 --screenshot FILE` starts at the consent screen and saves what it shows.
TEST_F(BinaryTest, PlainStartShowsTheConsentScreen) {
  std::string shot = (dataDir() / "consent.png").string();
  ASSERT_EQ(Run("--seconds 1 --screenshot '" + shot + "' --summary '" +
                (dataDir() / "summary.json").string() + "'"),
            0)
      << ReadAll(dataDir() / "err.txt");
  EXPECT_NE(ReadAll(dataDir() / "summary.json").find("\"scene\": \"Consent\""), std::string::npos);
  int w = 0, h = 0, n = 0;
  unsigned char* data = stbi_load(shot.c_str(), &w, &h, &n, 3);
  ASSERT_TRUE(data);
  ASSERT_EQ(w, 1280);
  ASSERT_EQ(h, 720);
  auto at = [&](int x, int y) {
    return Pixel{data[(y * w + x) * 3], data[(y * w + x) * 3 + 1], data[(y * w + x) * 3 + 2]};
  };
  Vector2 corner = frontend::CanvasToWindow({kAgreeRect.x + 8, kAgreeRect.y + 8}, w, h);
  EXPECT_TRUE(
      Near(at(static_cast<int>(corner.x), static_cast<int>(corner.y)), content::ui::kAccent, 10));
  Vector2 outside =
      frontend::CanvasToWindow({kAgreeRect.x + kAgreeRect.width + 10, kAgreeRect.y + 8}, w, h);
  EXPECT_FALSE(
      Near(at(static_cast<int>(outside.x), static_cast<int>(outside.y)), content::ui::kAccent, 60));
  stbi_image_free(data);
}

// `racer --scene Endless --seconds 3 --screenshot FILE`: the saved picture shows the road
// under the camera and the head-up display's white captions in the corners it keeps them.
TEST_F(BinaryTest, EndlessScreenshotShowsTheRoadAndTheHud) {
  std::string shot = (dataDir() / "endless.png").string();
  ASSERT_EQ(Run("--scene Endless --seconds 3 --screenshot '" + shot + "'"), 0)
      << ReadAll(dataDir() / "err.txt");
  int w = 0, h = 0, n = 0;
  unsigned char* data = stbi_load(shot.c_str(), &w, &h, &n, 3);
  ASSERT_TRUE(data);
  ASSERT_EQ(w, 1280);
  ASSERT_EQ(h, 720);
  auto count = [&](int x0, int y0, int x1, int y1, auto&& keep) {
    int hits = 0;
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x) hits += keep(&data[(y * w + x) * 3]);
    return hits;
  };
  auto white = [](const unsigned char* p) { return p[0] > 200 && p[1] > 200 && p[2] > 200; };
  auto asphalt = [](const unsigned char* p) {
    return p[0] < 110 && std::abs(p[0] - p[2]) < 30 && std::abs(p[1] - p[2]) < 30;
  };
  // The "COINS"/"HITS LEFT" column top left, "TIME" top centre under the banner's place
  // (rows from the top).
  EXPECT_GT(count(20, 10, 200, 170, white), 300);
  EXPECT_GT(count(560, 100, 720, 185, white), 300);
  // A strip across the bottom between the on-screen arrows is road.
  EXPECT_GT(count(260, 690, 1020, 715, asphalt), (1020 - 260) * 25 * 6 / 10);
  stbi_image_free(data);
}

TEST_F(BinaryTest, NoDisplayExitsWithTwoAndSaysWhatToDo) {
  EXPECT_EQ(Run("--frames 1", "env -u DISPLAY -u WAYLAND_DISPLAY"), 2);
  std::string err = ReadAll(dataDir() / "err.txt");
  EXPECT_NE(err.find("set DISPLAY"), std::string::npos) << err;
  EXPECT_NE(err.find("--headless"), std::string::npos) << err;
}

// A click at the drawn "I agree" button reaches it: the game moves on to the splash screen.
TEST_F(WindowTest, ClickOnTheConsentScreensAgreeButton) {
  SceneCatalogue catalogue;
  content::RegisterScenes(catalogue);
  for (const auto& e : catalogue.entries()) engine().catalogue().Add(e.name, e.build);
  window_ = std::make_unique<frontend::GameWindow>(engine());
  frontend::WindowOptions o;
  o.paceFrames = false;
  ASSERT_TRUE(window_->Open(o)) << window_->error();
  engine().StartScene(content::kFirstScene);
  Step(3);
  GameObject* yes = GameObject::Find("Yes");
  ASSERT_TRUE(yes && yes->activeInHierarchy());
  Rect drawn = yes->GetComponent<RectTransform>()->CanvasRect();
  EXPECT_NEAR(drawn.x, kAgreeRect.x, 0.5f);
  EXPECT_NEAR(drawn.y, kAgreeRect.y, 0.5f);
  // Beside the button: nothing happens.
  PushMouse(CentreOf({kAgreeRect.x + kAgreeRect.width + 30, kAgreeRect.y, 10, 10}), true);
  PushMouse(CentreOf({kAgreeRect.x + kAgreeRect.width + 30, kAgreeRect.y, 10, 10}), false);
  Step(3);
  EXPECT_EQ(engine().activeSceneName(), "Consent");
  PushMouse(CentreOf(kAgreeRect), true);
  PushMouse(CentreOf(kAgreeRect), false);
  for (int i = 0; i < 10 && engine().activeSceneName() == "Consent"; ++i) Step(1);
  EXPECT_EQ(engine().activeSceneName(), "SplashScreen");
}

}  // namespace
}  // namespace frontend_test
