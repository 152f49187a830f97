// The chase camera at 60 frames a second over 50 physics steps a second.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "kits/vehicle/body_interpolation.h"
#include "kits/vehicle/chase_camera.h"
#include "platform/input_bindings.h"
#include "platform/render.h"
#include "race/vehicle_fixture.h"

namespace {

using namespace engine;
using namespace vehicle_test;
using ChaseCameraTest = VehicleWorld;

// How unevenly something moved from frame to frame: the largest change of its per-frame step
// along z, relative to the mean step.
float Unevenness(const std::vector<float>& z) {
  std::vector<float> step;
  for (size_t i = 1; i < z.size(); ++i) step.push_back(z[i] - z[i - 1]);
  float mean = 0;
  for (float s : step) mean += s / step.size();
  float worst = 0;
  for (size_t i = 1; i < step.size(); ++i)
    worst = std::max(worst, std::fabs(step[i] - step[i - 1]));
  return worst / mean;
}

TEST_F(ChaseCameraTest, FollowsACarSmoothlyAtAnyFrameRate) {
  Ground();
  auto& car = GarageCar(0, {0, 0, -900});
  auto& cameraObject = GameObject::Create("Camera");
  cameraObject.AddComponent<Camera>();
  auto& chase = cameraObject.AddComponent<vehicle::ChaseCamera>();
  chase.SetTarget(Ref<GameObject>(car.gameObject()));
  Cruise cruise{30};
  for (int f = 0; f < 600; ++f) {
    cruise.Apply(car);
    engine().Frame(1.0 / 60);
  }
  std::vector<float> camera, body, drawn;
  Transform* visual = car.GetComponent<vehicle::BodyInterpolation>()->visual.get();
  ASSERT_NE(visual, nullptr);
  for (int f = 0; f < 120; ++f) {
    cruise.Apply(car);
    engine().Frame(1.0 / 60);
    camera.push_back(cameraObject.transform().position().z);
    body.push_back(car.transform().position().z);
    drawn.push_back(visual->position().z);
  }
  // The body itself moves in steps of 0, 1 or 2 physics steps a frame; what is drawn and the
  // camera move evenly.
  EXPECT_GT(Unevenness(body), 0.5f);
  EXPECT_LT(Unevenness(drawn), 0.02f);
  EXPECT_LT(Unevenness(camera), 0.02f);
  // Behind the car and looking at it.
  Vector3 toCar = visual->position() - cameraObject.transform().position();
  EXPECT_GT(toCar.z, 5);
  EXPECT_GT(Vector3::Dot(cameraObject.transform().forward(), toCar.normalized()), 0.97f);
}

TEST_F(ChaseCameraTest, FurtherBackAndWiderTheFasterTheCarGoes) {
  Ground();
  auto& car = GarageCar(5, {0, 0, -900});
  auto& cameraObject = GameObject::Create("Camera");
  auto& lens = cameraObject.AddComponent<Camera>();
  auto& chase = cameraObject.AddComponent<vehicle::ChaseCamera>();
  chase.SetTarget(Ref<GameObject>(car.gameObject()));
  auto behind = [&] {
    Vector3 d = car.transform().position() - cameraObject.transform().position();
    return std::sqrt(d.x * d.x + d.z * d.z);
  };
  Seconds(2);
  float restDistance = behind(), restView = lens.fieldOfView;
  EXPECT_NEAR(restDistance, chase.distance, 0.3f);
  EXPECT_NEAR(restView, chase.fieldOfView, 0.5f);
  car.input.throttle = 1;
  while (car.speedKmh() < 180) Frames(1);
  Seconds(1);
  EXPECT_GT(behind(), restDistance + 1);
  EXPECT_GT(lens.fieldOfView, restView + 6);
  // Another target: the camera goes straight to it, without sweeping across.
  auto& other = GarageCar(0, {50, 0, 0}, Quaternion::Euler(0, 90, 0));
  chase.SetTarget(Ref<GameObject>(other.gameObject()));
  Frames(1);
  Vector3 d = other.transform().position() - cameraObject.transform().position();
  EXPECT_NEAR(d.x, chase.distance, 0.5f);
  EXPECT_NEAR(d.z, 0, 0.5f);
}

}  // namespace

// Holding the look-back control puts the camera ahead of the car, facing back over it; let
// go, it is behind again. A rebound look-back key works the same.
TEST_F(ChaseCameraTest, LookBackFacesWhatFollowsTheCar) {
  Ground();
  auto& car = GarageCar(0, {0, 0, 0});
  auto& cameraObject = GameObject::Create("Camera");
  cameraObject.AddComponent<Camera>();
  auto& chase = cameraObject.AddComponent<vehicle::ChaseCamera>();
  chase.SetTarget(Ref<GameObject>(car.gameObject()));
  auto ahead = [&] {  // metres the camera is ahead of the car, along its heading (+z)
    return cameraObject.transform().position().z - car.transform().position().z;
  };
  Frames(5);
  EXPECT_LT(ahead(), -3);
  for (KeyCode key : {KeyCode::C, KeyCode::V}) {
    if (key == KeyCode::V) InputBindings::BindKey(InputAction::LookBack, KeyCode::V);
    engine().input().QueueKey(key, true);
    Frames(1);
    EXPECT_GT(ahead(), 3) << KeyCodeName(key);
    EXPECT_LT(cameraObject.transform().forward().z, 0) << KeyCodeName(key);
    engine().input().QueueKey(key, false);
    Frames(1);
    EXPECT_LT(ahead(), -3) << KeyCodeName(key);
  }
  // C no longer looks back once V has taken its place.
  engine().input().QueueKey(KeyCode::C, true);
  Frames(1);
  EXPECT_LT(ahead(), -3);
}
