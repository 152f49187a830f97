// A car that cannot carry on is put back on its wheels, where the race says.
#include <gtest/gtest.h>

#include <vector>

#include "kits/vehicle/vehicle_recovery.h"
#include "race/vehicle_fixture.h"

namespace {

using namespace engine;
using namespace vehicle_test;
using Recovery = VehicleWorld;

TEST_F(Recovery, PutsBackACarThatCannotCarryOn) {
  struct Case {
    const char* what;
    Quaternion start;
    bool wall;  // a wall just ahead
    float throttle;
    bool offRoad;  // what the race's hook says
    bool canControl;
    // Times count from the first step, 0.02 s each, so they include any settling at the start. The
    // windows allow for three delays: about 3 s overturned, 4 s off the road and 5 s stuck at a
    // wall.
    float resetBefore, resetAfter;  // seconds; a reset must come between (never: both 0)
  };
  const Case cases[] = {
      {"on its roof", Quaternion::Euler(0, 0, 180), false, 0, false, true, 2.9f, 3.6f},
      {"on its side", Quaternion::Euler(0, 0, 90), false, 0, false, true, 2.9f, 3.6f},
      {"stuck at a wall", Quaternion::identity(), true, 1, false, true, 4.9f, 6},
      {"off the road", Quaternion::identity(), false, 0, true, true, 3.9f, 4.6f},
      {"waiting at the start", Quaternion::identity(), true, 1, false, false, 0, 0},
      {"standing on its wheels", Quaternion::identity(), false, 0, false, true, 0, 0},
  };
  for (const Case& c : cases) {
    Restart();
    Ground();
    if (c.wall) {
      auto& wall = GameObject::Create("Wall");
      // The box is 1 m deep, so its near face is at z = 2.5, just ahead of a car started at the
      // origin.
      wall.transform().SetPosition({0, 1, 3});
      wall.AddComponent<BoxCollider>().size = {10, 2, 1};
    }
    auto& car = GarageCar(0, {0, 0.8f, 0}, c.start);
    car.canControl = c.canControl;
    car.input.throttle = c.throttle;
    auto* recovery = car.GetComponent<vehicle::VehicleRecovery>();
    const vehicle::Pose target{{40, 0, 100}, Quaternion::Euler(0, 90, 0)};
    // The hooks hold references to locals of this pass of the loop, so no frame may run with this
    // car once the pass has ended.
    recovery->resetPose = [&](const GameObject& who, vehicle::Pose& pose) {
      EXPECT_EQ(&who, &car.gameObject());
      pose = target;
      return true;
    };
    recovery->offRoad = [&](const GameObject&) { return c.offRoad; };
    std::vector<GameObject*> told;
    recovery->resetDone.Subscribe([&](GameObject& g) { told.push_back(&g); });
    // Zero stands for no reset yet. Steps are counted from 1, so even a reset in the first step
    // gives a time above zero and ends the loop.
    float resetAt = 0;
    for (int s = 1; s <= 400 && resetAt == 0; ++s) {
      Steps(1);
      if (recovery->resets() > 0) resetAt = s * 0.02f;
    }
    if (c.resetAfter == 0) {
      EXPECT_EQ(recovery->resets(), 0) << c.what;
      EXPECT_TRUE(told.empty()) << c.what;
      continue;
    }
    EXPECT_GT(resetAt, c.resetBefore) << c.what;
    EXPECT_LT(resetAt, c.resetAfter) << c.what;
    ASSERT_EQ(told.size(), 1u) << c.what;
    EXPECT_EQ(told[0], &car.gameObject()) << c.what;
    // At the race's pose, on its wheels.
    car.input = {};
    Settle();
    Vector3 p = car.transform().position();
    EXPECT_NEAR(p.x, target.position.x, 0.3f) << c.what;
    EXPECT_NEAR(p.z, target.position.z, 0.3f) << c.what;
    EXPECT_GT(car.transform().up().y, 0.99f) << c.what;
    // The target is turned 90 degrees about y, which points the car's forward along +x.
    EXPECT_NEAR(car.transform().forward().x, 1, 0.01f) << c.what;
    EXPECT_EQ(car.wheels()->groundedCount(), 4) << c.what;
  }
}

TEST_F(Recovery, WithoutAPoseTheCarIsSetUprightWhereItIs) {
  Ground();
  // The 180 degree roll is about the car's own length, so its forward still points 30 degrees off
  // +z and there is a heading to keep.
  auto& car = GarageCar(0, {7, 0.8f, 9}, Quaternion::Euler(0, 30, 180));
  auto* recovery = car.GetComponent<vehicle::VehicleRecovery>();
  recovery->resetPose = [](const GameObject&, vehicle::Pose& pose) {
    pose.position = {1000, 0, 1000};  // not taken: the provider says no
    return false;
  };
  // Five seconds cover the delay of about three for a car on its roof and leave time to land. Once
  // upright it must not be reset again, hence exactly one.
  Seconds(5);
  ASSERT_EQ(recovery->resets(), 1);
  Vector3 p = car.transform().position();
  EXPECT_NEAR(p.x, 7, 1.5f);
  EXPECT_NEAR(p.z, 9, 1.5f);
  EXPECT_GT(car.transform().up().y, 0.99f);
  // Heading kept (the car was turned 30 degrees).
  EXPECT_NEAR(
      std::fabs(Vector3::SignedAngle(Vector3::forward(), car.transform().forward(), Vector3::up())),
      30, 3);
}

}  // namespace
