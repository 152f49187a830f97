// The follow camera: pose, field of view with the booster, and its shakes.
#include <gtest/gtest.h>

#include "endless/gameplay_controller.h"
#include "endless/player_follow_camera.h"
#include "platform/camera_shake.h"
#include "shell/game_manager.h"
#include "shell/save_data.h"
#include "support/world.h"

using namespace engine;

namespace {

// Puts a car tagged Player at z 40 and a rig carrying the follow script, with the Camera and its
// shaker on a child of the rig.
class CameraTest : public testing_support::WorldTest {
 protected:
  CameraTest() {
    // Both singletons outlive a single test, so they are cleared here and again in the destructor.
    GameManager::ResetForTests();
    SaveData::Instance.reset();
    run = &GameObject::Create("Run").AddComponent<GameplayController>();
    car = &GameObject::Create("Car");
    car->tag = "Player";
    car->transform().SetPosition({3.5f, 0, 40});
    GameObject& rig = GameObject::Create("Rig");
    rig.transform().SetPosition({0, 5, 0});
    GameObject& cam = GameObject::Create("Cam");
    cam.transform().SetParent(&rig.transform(), false);
    camera = &cam.AddComponent<Camera>();
    camera->fieldOfView = 60;
    shaker = &cam.AddComponent<CameraShaker>();
    follow = &rig.AddComponent<PlayerFollowCamera>();
    follow->height = 3;
    follow->distance = 8;
    follow->yawAngle = 10;
    follow->minFov = 60;
    follow->maxFov = 80;
    Frames(1);
  }
  ~CameraTest() override {
    GameManager::ResetForTests();
    SaveData::Instance.reset();
  }
  GameplayController* run;
  GameObject* car;
  Camera* camera;
  CameraShaker* shaker;
  PlayerFollowCamera* follow;
};

TEST_F(CameraTest, TrailsTheCarWithoutFollowingItSideways) {
  car->transform().SetPosition({7, 0, 100});
  Frames(1);
  // The rig sits 8 behind z 100 and 3 up; the car's x of 7 leaves the rig's x at 0.
  EXPECT_EQ(follow->transform().position(), Vector3(0, 3, 92));
  EXPECT_NEAR(follow->transform().eulerAngles().x, 10, 1e-3);
}

TEST_F(CameraTest, BoosterWidensTheViewAtHalfTheFrameTimePerFrame) {
  run->AddBoosterLifeTime(5);
  Frames(1);
  // The gap from 60 to 80 is 20, and half of a 1/60 s frame closes about 0.17 of it, giving 60.17.
  EXPECT_NEAR(camera->fieldOfView, 60 + 20 * (0.5f / 60), 1e-3);
  // One frame plus 4.9 s is still inside the 5 s booster; the further second below runs past its
  // end, so the view narrows.
  Seconds(4.9);
  EXPECT_GT(camera->fieldOfView, 65);
  float widest = camera->fieldOfView;
  Seconds(1);
  EXPECT_LT(camera->fieldOfView, widest);
}

TEST_F(CameraTest, HitShakeAndSustainedShake) {
  follow->ShakeOneTime();
  ASSERT_TRUE(follow->holdsShake());
  EXPECT_EQ(shaker->activeShakeCount(), 1);
  follow->StartCameraShakeSustained();
  EXPECT_TRUE(follow->shakeInProcess);
  follow->StartCameraShakeSustained();  // only one sustained shake at a time
  // One hit shake and one sustained shake; the second sustained start adds none.
  EXPECT_EQ(shaker->activeShakeCount(), 2);
  follow->StopCameraShake();
  EXPECT_FALSE(follow->shakeInProcess);
  Seconds(1);
  EXPECT_EQ(shaker->activeShakeCount(), 0);
}

}  // namespace
