// The coast circuit in the window: its waving sea is drawn, with the boats and buoys floating
// on it, and the sky above shades from the horizon up. Each is checked by hiding it and
// seeing its place change. Set RACER_TEST_SHOTS to a folder to keep the picture.
#include <cmath>
#include <string>

#include "frontend/screenshot.h"
#include "kits/vehicle/chase_camera.h"
#include "platform/render.h"
#include "platform/water_surface.h"
#include "race/buoyancy.h"
#include "race/waving_ocean.h"
#include "shell/game_manager.h"
#include "window_fixture.h"

namespace frontend_test {
namespace {

using namespace engine;

class CoastWaterWindowTest : public WindowTest {
 protected:
  void OpenCoast() {
    // The game manager outlives each test's engine: the coast is asked for, not left to chance.
    GameManager::Instance().CurrentTrack = 4;
    OpenGameScene("Track04");
  }
  // The main camera, freed from the car, at this pose.
  void Look(Vector3 eye, Quaternion rotation) {
    Camera* camera = Camera::main();
    ASSERT_TRUE(camera);
    if (auto* chase = camera->GetComponent<vehicle::ChaseCamera>()) chase->SetEnabled(false);
    camera->transform().SetPosition(eye);
    camera->transform().SetRotation(rotation);
  }
};

TEST_F(CoastWaterWindowTest, TheSeaAndWhatFloatsOnItAreDrawn) {
  OpenCoast();
  Step(60 * 3);  // the crates have come down, the boats settled
  GameObject* boat = GameObject::Find("Boat1");
  GameObject* ocean = GameObject::Find("Ocean");
  ASSERT_TRUE(boat && ocean);
  // Look at the boat from the beach, across the water.
  Vector3 target = boat->transform().position();
  Vector3 eye = target + Vector3{24, 6, 24};
  Look(eye, Quaternion::LookRotation(target - eye, Vector3::up()));
  Camera* camera = Camera::main();
  Step(1);
  frontend::Picture shot = window_->Capture();
  if (const char* dir = std::getenv("RACER_TEST_SHOTS"))
    frontend::WritePng(shot, std::string(dir) + "/coast_water.png");
  const int w = width(), h = height();

  // The boat at the middle of the view.
  boat->SetActive(false);
  frontend::Picture noBoat = window_->Capture();
  boat->SetActive(true);
  EXPECT_GT(Changed(shot, noBoat, w / 2 - 150, h / 2 - 100, w / 2 + 150, h / 2 + 100), 2000);

  // The water under it, over the lower half.
  ocean->GetComponent<WaterSurface>()->SetEnabled(false);
  frontend::Picture noWater = window_->Capture();
  ocean->GetComponent<WaterSurface>()->SetEnabled(true);
  EXPECT_GT(Changed(shot, noWater, 0, h / 2, w, h), w * h / 8);

  // The boat rides on the waves: neither sunk nor thrown.
  auto* ride = boat->GetComponent<Buoyancy>();
  ASSERT_TRUE(ride);
  EXPECT_TRUE(ride->isInWater);
  EXPECT_NEAR(boat->transform().position().y, ocean->transform().position().y, 1.5f);

  // The sky: paler at the horizon than overhead.
  camera->transform().SetRotation(Quaternion::Euler(-60, 0, 0));
  Step(1);
  frontend::Picture up = window_->Capture();
  // A column clear of the head-up display: beside the banner and the speed panel.
  const int x = w * 440 / 1280;
  Pixel top = At(up, x, h * 110 / 720), low = At(up, x, h * 500 / 720);
  EXPECT_GT(low.r + low.g + low.b, top.r + top.g + top.b + 20);
}

// Only the parts of the sea in view are sent to be drawn: whichever way the camera turns,
// the water still reaches both edges of the picture and the foot of it.
TEST_F(CoastWaterWindowTest, TheSeaFillsTheViewWhicheverWayTheCameraTurns) {
  OpenCoast();
  Step(2);
  GameObject* ocean = GameObject::Find("Ocean");
  GameObject* boat = GameObject::Find("Boat1");
  ASSERT_TRUE(ocean && boat);
  auto* water = ocean->GetComponent<WaterSurface>();
  ASSERT_TRUE(water);
  // Above a boat's mooring, out at sea, looking down on the water round it.
  const Vector3 eye = boat->transform().position() + Vector3{0, 10, 0};
  const int w = width(), h = height();
  struct View {
    float heading, pitch;
  };
  for (View v : {View{0, 35}, View{90, 35}, View{180, 35}, View{270, 35}, View{45, 70}}) {
    SCOPED_TRACE(testing::Message() << "heading " << v.heading << " pitch " << v.pitch);
    Look(eye, Quaternion::Euler(v.pitch, v.heading, 0));
    Step(1);
    frontend::Picture sea = window_->Capture();
    water->SetEnabled(false);
    frontend::Picture dry = window_->Capture();
    water->SetEnabled(true);
    // Strips along the left and right edges and across the foot, clear of the boat below.
    EXPECT_GT(Changed(sea, dry, 0, h / 2, w / 16, h * 7 / 8), w / 16 * h * 3 / 8 / 2);
    EXPECT_GT(Changed(sea, dry, w - w / 16, h / 2, w, h * 7 / 8), w / 16 * h * 3 / 8 / 2);
    EXPECT_GT(Changed(sea, dry, w / 16, h * 7 / 8, w / 3, h), (w / 3 - w / 16) * (h / 8) / 2);
  }
}

// Far water is drawn in coarser cells than near water: where the two meet, the waves must
// not open a crack. With the swell made tall enough for a crack to span whole pixels, and
// seen from out at sea, level, toward the horizon, no point of the sea shows what lies
// behind it.
TEST_F(CoastWaterWindowTest, TheSeaShowsNoCracksOutToTheHorizon) {
  OpenCoast();
  Step(2);
  GameObject* ocean = GameObject::Find("Ocean");
  ASSERT_TRUE(ocean);
  auto* water = ocean->GetComponent<WaterSurface>();
  auto* waves = ocean->GetComponent<WavingOcean>();
  ASSERT_TRUE(water && waves);
  waves->amplitude = 4;
  // Far off the land, so that nothing but sea and sky is in view.
  const Vector3 eye{4000, waves->baseHeight + 12, 4000};
  const int w = width(), h = height();
  for (float heading : {0.0f, 30.0f, 45.0f, 100.0f, 210.0f}) {
    SCOPED_TRACE(testing::Message() << "heading " << heading);
    Look(eye, Quaternion::Euler(0, heading, 0));
    Step(1);
    frontend::Picture sea = window_->Capture();
    if (const char* dir = std::getenv("RACER_TEST_SHOTS"))
      frontend::WritePng(sea, std::string(dir) + "/coast_horizon_" +
                                  std::to_string(static_cast<int>(heading)) + ".png");
    water->SetEnabled(false);
    frontend::Picture dry = window_->Capture();
    water->SetEnabled(true);
    // A band from just under the horizon, where the sea's far edge lies, down to clear of
    // the head-up display's buttons; left of the minimap.
    const int top = h / 2 + h * 24 / 720, foot = h * 520 / 720, right = w * 980 / 1280;
    int through = 0;
    for (int y = top; y < foot; ++y)
      for (int x = 0; x < right; ++x) {
        Pixel p = At(sea, x, y), q = At(dry, x, y);
        if (std::abs(p.r - q.r) + std::abs(p.g - q.g) + std::abs(p.b - q.b) <= 3) ++through;
      }
    EXPECT_EQ(through, 0);
  }
}

}  // namespace
}  // namespace frontend_test
