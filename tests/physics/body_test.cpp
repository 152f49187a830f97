#include <gtest/gtest.h>

#include <cmath>

#include "physics/physics_scene.h"
#include "platform/physics_world.h"

namespace {

using namespace engine;
using namespace physics_test;
using PhysicsBody = testing_support::WorldTest;

TEST_F(PhysicsBody, ForceModesScaleWithMassAsTheirNamesSay) {
  struct Case {
    ForceMode mode;
    float mass;
    float expected;  // velocity after one step of AddForce(10) along x
  };
  const Case cases[] = {
      {ForceMode::VelocityChange, 1, 10},    {ForceMode::VelocityChange, 250, 10},
      {ForceMode::Impulse, 1, 10},           {ForceMode::Impulse, 4, 2.5f},
      {ForceMode::Force, 2, 10 * 0.02f / 2}, {ForceMode::Acceleration, 50, 10 * 0.02f},
  };
  float x = 0;
  for (const Case& c : cases) {
    Rigidbody& rb = Body("Body", {x, 50, 0}, {1, 1, 1}, c.mass);
    x += 10;
    rb.AddForce({10, 0, 0}, c.mode);
    EXPECT_EQ(rb.velocity(), Vector3::zero()) << "applied at the step, not at once";
    Step(engine());
    EXPECT_NEAR(rb.velocity().x, c.expected, 1e-4f)
        << static_cast<int>(c.mode) << " mass " << c.mass;
  }
}

TEST_F(PhysicsBody, DragFollowsTheStepRule) {
  Rigidbody& rb = Body("Body", {0, 0, 0});
  rb.drag = 2;
  rb.angularDrag = 10;
  rb.SetVelocity({0, 0, 10});
  rb.SetAngularVelocity({0, 1, 0});
  Step(engine());
  EXPECT_NEAR(rb.velocity().z, 10 * (1 - 2 * 0.02f), 1e-4f);
  EXPECT_NEAR(rb.angularVelocity().y, 1 * (1 - 10 * 0.02f), 1e-4f);
  Step(engine(), 9);
  EXPECT_NEAR(rb.velocity().z, 10 * std::pow(1 - 2 * 0.02f, 10), 1e-3f);
  // A drag beyond 1/dt stops the body rather than reversing it.
  rb.drag = 100;
  Step(engine());
  EXPECT_EQ(rb.velocity(), Vector3::zero());
  // Gravity: free fall without drag gains g * t.
  Rigidbody& falling = Body("Falling", {10, 100, 0});
  falling.useGravity = true;
  Step(engine(), 50);
  EXPECT_NEAR(falling.velocity().y, -9.81f, 1e-3f);
  EXPECT_LT(falling.position().y, 100 - 4.5f);
}

TEST_F(PhysicsBody, MaximumAngularVelocityCapsSpin) {
  Rigidbody& rb = Body("Spinner", {0, 0, 0});
  rb.maxAngularVelocity = 2.5f;
  rb.AddTorque({0, 100, 0}, ForceMode::VelocityChange);
  Step(engine());
  EXPECT_NEAR(rb.angularVelocity().magnitude(), 2.5f, 1e-4f);
  EXPECT_GT(Quaternion::Angle(Quaternion::identity(), rb.rotation()),
            2.5f * 0.02f * Mathf::Rad2Deg * 0.9f);
}

TEST_F(PhysicsBody, FrozenAxesHoldUnderImpactsAndCanBeLifted) {
  Rigidbody& car = Body("Car", {0, 0.5f, 0}, {2, 1, 4}, 1000);
  car.constraints = FreezePositionY | FreezeRotationX | FreezeRotationZ;
  // A heavy box comes in from the side, high and off-centre: it would lift and roll a free body.
  Rigidbody& ram = Body("Ram", {-4, 0.9f, 1.5f}, {1, 1, 1}, 3000);
  ram.SetVelocity({12, 0, 0});
  for (int i = 0; i < 60; ++i) {
    Step(engine());
    ASSERT_FLOAT_EQ(car.position().y, 0.5f);
    ASSERT_NEAR(car.velocity().y, 0, 1e-6f);
    Vector3 up = car.rotation() * Vector3::up();
    ASSERT_NEAR(up.y, 1.0f, 1e-5f) << "step " << i;
    ASSERT_NEAR(car.angularVelocity().x, 0, 1e-6f);
    ASSERT_NEAR(car.angularVelocity().z, 0, 1e-6f);
  }
  EXPECT_GT(car.velocity().x, 0.5f);                                           // pushed sideways
  EXPECT_GT(Quaternion::Angle(Quaternion::identity(), car.rotation()), 1.0f);  // yaw stays free
  // Lifted at run time: gravity takes it.
  car.constraints = None;
  car.useGravity = true;
  Step(engine(), 10);
  EXPECT_LT(car.position().y, 0.4f);
}

TEST_F(PhysicsBody, CentreOfMassAndInertiaComeFromTheBoxesAndCanBeSet) {
  auto& go = GameObject::Create("Car");
  AddBox(go, {2, 1, 4}, {0, 0.5f, 0});
  auto& rb = go.AddComponent<Rigidbody>();
  rb.SetMass(12);
  rb.useGravity = false;
  EXPECT_EQ(rb.centerOfMass(), Vector3(0, 0.5f, 0));
  // A solid box: m/12 (b² + c²).
  EXPECT_NEAR(rb.inertiaTensor().x, 12.0f / 12 * (1 + 16), 1e-3f);
  EXPECT_NEAR(rb.inertiaTensor().y, 12.0f / 12 * (4 + 16), 1e-3f);
  EXPECT_NEAR(rb.inertiaTensor().z, 12.0f / 12 * (4 + 1), 1e-3f);
  // Moved down with a parallel-axis shift of the tensor, as the car helpers do.
  Vector3 c0 = rb.centerOfMass();
  rb.SetCenterOfMass({0, 0, 0});
  Vector3 d = rb.centerOfMass() - c0;
  Vector3 t = rb.inertiaTensor();
  float m = rb.mass();
  rb.SetInertiaTensor(t + Vector3(d.sqrMagnitude() - d.x * d.x, d.sqrMagnitude() - d.y * d.y,
                                  d.sqrMagnitude() - d.z * d.z) *
                              m);
  EXPECT_NEAR(rb.inertiaTensor().x, 17 + 12 * 0.25f, 1e-3f);
  EXPECT_NEAR(rb.inertiaTensor().y, 20, 1e-3f);
  Step(engine());
  EXPECT_EQ(rb.centerOfMass(), Vector3::zero());  // kept after the body is rebuilt
  EXPECT_EQ(go.transform().position(), Vector3::zero());
  EXPECT_EQ(rb.worldCenterOfMass(), Vector3::zero());
  // A push at the origin, away from the default centre, also sets it spinning.
  rb.ResetCenterOfMass();
  rb.maxAngularVelocity = 100;
  rb.angularDrag = 0;
  rb.AddForceAtPosition({0, 0, 10}, go.transform().position(), ForceMode::VelocityChange);
  Step(engine());
  EXPECT_NEAR(rb.velocity().z, 10, 1e-3f);
  EXPECT_NEAR(rb.angularVelocity().x, -5, 1e-3f);  // (0,-0.5,0) x (0,0,10)
  Vector3 top = rb.worldCenterOfMass() + Vector3(0, 1, 0);
  EXPECT_NEAR(rb.GetPointVelocity(top).z, 10 - 5, 1e-3f);
}

TEST_F(PhysicsBody, KinematicBodiesFollowMovesAndPushDynamicOnes) {
  Rigidbody& pusher = Body("Pusher", {0, 0, 0}, {1, 1, 1});
  pusher.isKinematic = true;
  Rigidbody& crate = Body("Crate", {0, 0, 1.2f});
  auto& log = crate.gameObject().AddComponent<Recorder>();
  for (int i = 1; i <= 20; ++i) {
    pusher.MovePosition({0, 0, 0.05f * i});
    pusher.MoveRotation(Quaternion::Euler(0, 2.0f * i, 0));
    Step(engine());
  }
  EXPECT_NEAR(pusher.position().z, 1.0f, 1e-4f);
  EXPECT_NEAR(pusher.rotation().eulerAngles().y, 40.0f, 1e-2f);
  EXPECT_GT(crate.position().z, 1.6f);
  EXPECT_GE(log.Count("enter"), 1);
  // Kinematic bodies ignore forces and gravity.
  pusher.useGravity = true;
  pusher.AddForce({0, 100, 0}, ForceMode::VelocityChange);
  Step(engine(), 5);
  EXPECT_NEAR(pusher.position().y, 0, 1e-5f);
  // Turned dynamic at run time, it falls.
  pusher.isKinematic = false;
  Step(engine(), 10);
  EXPECT_LT(pusher.position().y, -0.1f);
}

TEST_F(PhysicsBody, GameMovesOfTheTransformTeleportTheBody) {
  Rigidbody& rb = Body("Car", {0, 0, 0});
  rb.SetVelocity({0, 0, 10});
  Step(engine(), 5);
  EXPECT_NEAR(rb.position().z, 1.0f, 1e-3f);
  rb.transform().SetPosition({5, 0, 200});
  rb.transform().SetRotation(Quaternion::Euler(0, 90, 0));
  Step(engine());
  EXPECT_NEAR(rb.position().x, 5, 1e-4f);
  EXPECT_NEAR(rb.position().z, 200.2f, 1e-3f);
  EXPECT_NEAR(rb.rotation().eulerAngles().y, 90, 1e-2f);
}

TEST_F(PhysicsBody, BadInputWarnsAndNothingTurnsNaN) {
  Rigidbody& rb = Body("Player", {0, 0, 0}, {1, 1, 1}, 2);
  rb.SetMass(0);
  EXPECT_TRUE(log_.Contains("Rigidbody on 'Player': mass 0 is not a positive number; keeping 2",
                            LogLevel::Warning));
  EXPECT_EQ(rb.mass(), 2);
  rb.AddForce({NAN, 0, 0});
  rb.AddForce({0, INFINITY, 0}, ForceMode::VelocityChange);
  rb.AddTorque({NAN, 0, 0});
  rb.SetVelocity({NAN, 1, 1});
  EXPECT_TRUE(log_.Contains("Rigidbody on 'Player': ignored a force that is not a finite number",
                            LogLevel::Warning));
  EXPECT_TRUE(log_.Contains("Rigidbody on 'Player': ignored a velocity that is not a finite number",
                            LogLevel::Warning));
  // A flat and an inside-out box: warned once each, widened, and the world carries on.
  auto& flat = Box("Flat", {0, 3, 3}, {1, 0, 1});
  auto& inverted = Box("Inverted", {0, 0, 6}, {-2, 1, 1});
  rb.SetVelocity({0, 0, 5});
  Step(engine(), 60);
  EXPECT_TRUE(log_.Contains("BoxCollider on 'Flat' has size (1, 0, 1); using (1, 0.001, 1)",
                            LogLevel::Warning));
  EXPECT_TRUE(log_.Contains("BoxCollider on 'Inverted' has size (-2, 1, 1); using (2, 1, 1)",
                            LogLevel::Warning));
  EXPECT_EQ(log_.Count(LogLevel::Warning), 5);
  EXPECT_TRUE(rb.position().isFinite());
  EXPECT_TRUE(rb.velocity().isFinite());
  EXPECT_LT(rb.position().z, 5.5f);  // the inverted box is a solid 2 m box at z 6
  EXPECT_EQ(flat.GetComponent<BoxCollider>()->bounds().size(), Vector3(1, 0.001f, 1));
  (void)inverted;
  EXPECT_EQ(log_.Count(LogLevel::Error), 0);
}

TEST_F(PhysicsBody, WorldsArePerEngine) {
  Rigidbody& rb = Body("Car", {0, 0, 0});
  rb.SetVelocity({0, 0, 1});
  Physics::SetGravity({0, -1, 0});
  Step(engine(), 2);
  EXPECT_EQ(engine().GetService<PhysicsWorld>().stepCount(), 2);
  Restart();
  EXPECT_EQ(engine().FindService<PhysicsWorld>(), nullptr);  // made again by the first body
  EXPECT_EQ(Physics::gravity(), Vector3(0, -9.81f, 0));
  Rigidbody& again = Body("Car", {0, 0, 0});
  again.useGravity = true;
  Step(engine(), 50);
  EXPECT_NEAR(again.velocity().y, -9.81f, 1e-3f);
  EXPECT_EQ(engine().GetService<PhysicsWorld>().stepCount(), 50);
}

}  // namespace

namespace {

using namespace engine;
using namespace physics_test;
using PhysicsSmash = testing_support::WorldTest;

TEST_F(PhysicsSmash, ABodyTurnedTriggerKeepsItsMassPropertiesAndPassesThrough) {
  // A car whose body box sits above its origin, held on the road, then flung as a smash does.
  auto& car = GameObject::Create("Car");
  auto& box = AddBox(car, {2, 1.5f, 4}, {0, 0.75f, 0});
  auto& rb = car.AddComponent<Rigidbody>();
  rb.SetMass(1000);
  rb.maxAngularVelocity = 2.5f;
  rb.useGravity = false;
  rb.constraints = FreezePositionY | FreezeRotationX | FreezeRotationZ;
  Box("Truck", {0, 1, 6}, {3, 3, 3});
  Step(engine());
  Vector3 inertia = rb.inertiaTensor();
  box.isTrigger = true;
  rb.constraints = None;
  rb.AddForceAtPosition({0, 60, 90}, car.transform().position(), ForceMode::VelocityChange);
  Step(engine());
  EXPECT_EQ(rb.centerOfMass(), Vector3(0, 0.75f, 0));
  EXPECT_EQ(rb.inertiaTensor(), inertia);
  EXPECT_NEAR(rb.velocity().z, 90, 1e-2f);
  EXPECT_NEAR(rb.angularVelocity().magnitude(), 2.5f, 1e-3f);  // spun about the old centre, capped
  Step(engine(), 10);
  EXPECT_GT(car.transform().position().z, 10.0f);  // straight through the truck
  // Solid again later: it stops at what it meets.
  box.isTrigger = false;
  rb.SetVelocity({});
  rb.SetAngularVelocity({});
  car.transform().SetPositionAndRotation({0, 0, 0}, Quaternion::identity());
  rb.SetVelocity({0, 0, 10});
  Step(engine(), 30);
  EXPECT_LT(car.transform().position().z, 3.0f);
}

}  // namespace

namespace {

using namespace engine;
using namespace physics_test;
using PhysicsParts = testing_support::WorldTest;

TEST_F(PhysicsParts, CollidersJoinAndLeaveBodiesAtRunTime) {
  Rigidbody& car = Body("Car", {0, 0, 0});
  // A loose static box, then made a part of the car: it moves with it from then on.
  auto& roofBox = Box("RoofBox", {0, 1, 0}, {1, 1, 1});
  roofBox.transform().SetParent(&car.transform());
  car.SetVelocity({0, 0, 5});
  Step(engine(), 10);
  EXPECT_NEAR(roofBox.transform().position().z, 1.0f, 1e-3f);
  EXPECT_EQ(roofBox.GetComponent<BoxCollider>()->attachedRigidbody(), &car);
  EXPECT_EQ(car.centerOfMass(), Vector3(0, 0.5f, 0));  // two equal boxes
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast({0, 1, 10}, {0, 0, -1}, hit));
  EXPECT_EQ(hit.rigidbody, &car);
  // The body switched off: what is left is two static boxes that stop a crate.
  car.SetEnabled(false);
  Rigidbody& crate = Body("Crate", {0, 0, 5});
  crate.SetVelocity({0, 0, -5});
  Step(engine(), 30);
  EXPECT_GT(crate.position().z, 1.9f);
  EXPECT_NEAR(car.transform().position().z, 1.0f, 1e-3f);
  EXPECT_EQ(roofBox.GetComponent<BoxCollider>()->attachedRigidbody(), nullptr);
  // Back on: it is a body again, at rest where it stood.
  car.SetEnabled(true);
  car.SetVelocity({0, 0, -2});
  Step(engine(), 10);
  EXPECT_LT(car.transform().position().z, 0.7f);
}

}  // namespace
