#include "platform/camera_shake.h"

#include <gtest/gtest.h>

#include "platform/render.h"
#include "platform/time.h"
#include "support/world.h"

using namespace engine;

namespace {

class CameraShakeTest : public testing_support::WorldTest {
 protected:
  CameraShakeTest() {
    GameObject& rig = GameObject::Create("Rig");
    rig.transform().SetPosition({0, 5, -10});
    GameObject& cam = GameObject::Create("Camera");
    cam.transform().SetParent(&rig.transform(), false);
    cam.AddComponent<Camera>();
    cam.transform().SetLocalPosition(kRestPosition);
    cam.transform().SetLocalRotation(kRestRotation);
    camera = &cam;
    shaker = &cam.AddComponent<CameraShaker>();
  }

  // How far the camera is from its rest pose: metres plus degrees.
  float Deviation() const {
    Transform& t = camera->transform();
    return Vector3::Distance(t.localPosition(), kRestPosition) +
           Quaternion::Angle(t.localRotation(), kRestRotation);
  }
  bool ExactlyAtRest() const {
    Transform& t = camera->transform();
    Vector3 p = t.localPosition();
    Quaternion q = t.localRotation();
    Quaternion r = Quaternion(kRestRotation).normalized();
    return p.x == kRestPosition.x && p.y == kRestPosition.y && p.z == kRestPosition.z &&
           q.x == r.x && q.y == r.y && q.z == r.z && q.w == r.w;
  }
  // The largest deviation over `frames` frames.
  float Peak(int frames) {
    float peak = 0;
    for (int i = 0; i < frames; ++i) {
      Frames(1);
      peak = std::max(peak, Deviation());
    }
    return peak;
  }

  static constexpr Vector3 kRestPosition{0.5f, 1.5f, -2.0f};
  static inline const Quaternion kRestRotation = Quaternion::Euler(10, 30, 0);
  GameObject* camera = nullptr;
  CameraShaker* shaker = nullptr;
};

TEST_F(CameraShakeTest, AOneShotShakeRisesDecaysAndEndsExactlyAtRest) {
  auto shake = shaker->ShakeOnce(1.0f, 10.0f, 0.1f, 0.5f, {1, 1, 1}, {10, 10, 10});
  EXPECT_EQ(shake->state(), CameraShakeState::FadingIn);
  Frames(1);
  float first = Deviation();
  float strongest = Peak(10);  // the fade-in reaches full strength
  EXPECT_GT(strongest, first);
  EXPECT_GT(strongest, 0.1f);
  EXPECT_EQ(shake->state(), CameraShakeState::FadingOut);
  float late = Peak(25);  // well into the fade-out
  Frames(5);
  EXPECT_LT(Deviation(), late);
  Frames(10);  // past 0.1 + 0.5 s
  EXPECT_EQ(shake->state(), CameraShakeState::Inactive);
  EXPECT_TRUE(ExactlyAtRest());
  EXPECT_EQ(shaker->activeShakeCount(), 0);
  EXPECT_TRUE(shaker->shakes().empty());  // one-shots are dropped once done
}

TEST_F(CameraShakeTest, ASustainedShakeLastsUntilFadedOutAndCanComeBack) {
  auto shake = shaker->StartShake(0.5f, 20.0f, 0.5f, {1, 1, 1}, {0.3f, 0.3f, 0});
  shake->deleteOnInactive = false;
  Frames(30);
  EXPECT_EQ(shake->state(), CameraShakeState::Sustained);
  EXPECT_GT(Peak(300), 0.05f);  // five seconds on, still shaking
  EXPECT_GT(Peak(60), 0.05f);
  // The rotation influence has no z: the camera never rolls.
  EXPECT_NEAR(shaker->rotationOffset().z, 0.0f, 1e-6f);

  // The game asks for the fade-out on every frame until the shake is gone.
  for (int i = 0; i < 15; ++i) {
    shake->StartFadeOut(0.5f);
    Frames(1);
  }
  EXPECT_NEAR(shake->currentFade(), 0.5f, 0.02f);
  for (int i = 0; i < 20; ++i) {
    shake->StartFadeOut(0.5f);
    Frames(1);
  }
  EXPECT_EQ(shake->state(), CameraShakeState::Inactive);
  EXPECT_TRUE(ExactlyAtRest());
  EXPECT_EQ(Peak(60), 0.0f);
  ASSERT_EQ(shaker->shakes().size(), 1u);  // kept for a later fade-in

  shake->StartFadeIn(0.1f);
  EXPECT_GT(Peak(30), 0.05f);
  shake->StartFadeOut(0);
  Frames(1);
  EXPECT_TRUE(ExactlyAtRest());
}

TEST_F(CameraShakeTest, TheShakeRidesOnTopOfAPoseOthersKeepMoving) {
  // A follow camera sets the pose every frame; the shake must not drag the old rest along.
  struct Mover : Behaviour {
    float x = 0;
    void Update() override {
      x += 0.1f;
      transform().SetLocalPosition({x, 1.5f, -2.0f});
    }
  };
  auto& mover = camera->AddComponent<Mover>();
  auto shake = shaker->StartShake(1.0f, 10.0f, 0.0f, {1, 1, 1}, {0, 0, 0});
  float farthest = 0;
  for (int i = 0; i < 60; ++i) {
    Frames(1);
    Vector3 d = camera->transform().localPosition() - Vector3(mover.x, 1.5f, -2.0f);
    farthest = std::max(farthest, d.magnitude());
  }
  EXPECT_GT(farthest, 0.05f);
  EXPECT_LT(farthest, 1.0f);  // the offset is bounded by the magnitude, not growing
  shake->StartFadeOut(0);
  Frames(1);
  EXPECT_EQ(camera->transform().localPosition(), Vector3(mover.x, 1.5f, -2.0f));
}

TEST_F(CameraShakeTest, PausedGameFreezesTheShakeUnlessOnRealTime) {
  shaker->StartShake(1.0f, 10.0f, 0.0f);
  Frames(5);
  Time::SetTimeScale(0);
  Vector3 frozen = camera->transform().localPosition();
  Frames(10);
  EXPECT_EQ(camera->transform().localPosition(), frozen);
  shaker->ignoreTimeScale = true;
  Frames(10);
  EXPECT_FALSE(camera->transform().localPosition() == frozen);
}

TEST_F(CameraShakeTest, DisablingTheShakerPutsTheCameraBack) {
  shaker->StartShake(1.0f, 10.0f, 0.0f);
  Frames(10);
  EXPECT_GT(Deviation(), 0.0f);
  shaker->SetEnabled(false);
  EXPECT_TRUE(ExactlyAtRest());
  Frames(10);
  EXPECT_TRUE(ExactlyAtRest());
}

}  // namespace
