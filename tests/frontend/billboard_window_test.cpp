// The billboards in the window: the game's poster with no ad server, and with the local ad
// server set, its banner picture, fetched at run time and uploaded by the window. Set
// RACER_TEST_SHOTS to a folder to keep the pictures.
#include <chrono>
#include <string>
#include <thread>

#include "frontend/screenshot.h"
#include "kits/vehicle/chase_camera.h"
#include "platform/render.h"
#include "platform/run_summary.h"
#include "shell/ad_tag_manager.h"
#include "tools/ad_server/local_ad_server.h"
#include "window_fixture.h"

namespace frontend_test {
namespace {

using namespace engine;

class BillboardWindowTest : public WindowTest {
 protected:
  // The first board's face filling the middle of the view.
  frontend::Picture FaceOn(const std::string& shot) {
    GameObject* board = GameObject::Find("Billboard1");
    EXPECT_TRUE(board);
    if (!board) return {};
    Transform* face = board->transform().Find("Face");
    Camera* camera = Camera::main();
    if (auto* chase = camera->GetComponent<vehicle::ChaseCamera>()) chase->SetEnabled(false);
    Vector3 at = face->position();
    Vector3 eye = at + face->forward() * 9;
    camera->transform().SetPosition(eye);
    camera->transform().SetRotation(Quaternion::LookRotation(at - eye, Vector3::up()));
    Step(1);
    frontend::Picture p = window_->Capture();
    if (const char* dir = std::getenv("RACER_TEST_SHOTS"))
      frontend::WritePng(p, std::string(dir) + "/" + shot + ".png");
    return p;
  }
  // Pixels of the middle of the view near a colour.
  int Around(const frontend::Picture& p, Color c) {
    int w = width(), h = height();
    return CountIn(p, w / 2 - 120, h / 2 - 60, w / 2 + 120, h / 2 + 60,
                   [&](Pixel px) { return Near(px, c, 50); });
  }
};

const Color kBannerGreen{40 / 255.0f, 200 / 255.0f, 90 / 255.0f, 1};
const Color kBannerMagenta{220 / 255.0f, 40 / 255.0f, 200 / 255.0f, 1};
const Color kPosterOrange{245 / 255.0f, 140 / 255.0f, 30 / 255.0f, 1};

TEST_F(BillboardWindowTest, WithNoServerTheBoardShowsThePoster) {
  OpenGameScene("GamePlay");
  Step(30);
  frontend::Picture p = FaceOn("billboard_poster");
  EXPECT_GT(Around(p, kPosterOrange), 500);
  EXPECT_EQ(Around(p, kBannerMagenta), 0);
}

TEST_F(BillboardWindowTest, WithTheLocalAdServerTheBoardShowsItsBanner) {
  ad_server::LocalAdServer server;
  ASSERT_TRUE(server.ok()) << server.error();
  engine().GetService<RunContext>().adServer = server.base();
  OpenGameScene("GamePlay");
  auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  auto done = [&] {
    auto fetchers = FindObjectsOfType<Ulmo::AdTagManager>();
    if (fetchers.empty()) return false;
    for (auto* f : fetchers)
      if (f->fetching() || f->ErrorWasThrown()) return false;
    return true;
  };
  while (!done() && std::chrono::steady_clock::now() < end) {
    Step(1);
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  ASSERT_TRUE(done());
  EXPECT_EQ(server.impressions(), server.tagRequests());  // one impression per fetch
  frontend::Picture p = FaceOn("billboard_banner");
  EXPECT_GT(Around(p, kBannerGreen), 500);
  EXPECT_GT(Around(p, kBannerMagenta), 500);
  EXPECT_LT(Around(p, kPosterOrange), 50);  // the countdown's edges come close
}

}  // namespace
}  // namespace frontend_test
