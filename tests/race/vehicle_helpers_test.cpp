// The race scene's vehicle helpers: the upright push, the shadow, the centre-of-mass helper
// and the curve builder, with their edge cases.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "kits/vehicle/vehicle_recovery.h"
#include "kits/vehicle/vehicle_registry.h"
#include "race/vehicle_fixture.h"
#include "race/vehicle_restore.h"
#include "race/vehicle_shadow.h"
#include "race/vehicle_simple_test.h"
#include "race/vehicle_utils.h"

namespace {

using namespace engine;
using namespace vehicle_test;
using Helpers = VehicleWorld;

bool Finite(Vector3 v) {
  return v.isFinite();
}

// The torque grows with the tilt: none up to 30 degrees from upright, then 800 for each degree
// beyond. At 40 degrees that is 10 * 800 = 8000, and exactly on the roof 150 * 800 = 120000.
TEST(VehicleRestorePush, EdgeCases) {
  struct Case {
    const char* what;
    Quaternion rotation;
    Vector3 spin;
    float damping;
    bool applies;
    float torque;  // magnitude
    Vector3 axis;  // expected direction (sign included), zero: any horizontal
  };
  // Exactly on the roof the body's up is opposite the world's, so their cross product is zero and
  // gives no axis to turn about. The rows with a 180 degree roll expect the body's forward
  // instead: +z unturned, +x when turned 90 degrees.
  const Case cases[] = {
      {"25 degrees: within the allowance", Quaternion::Euler(0, 0, 25), {}, 0.4f, false, 0, {}},
      {"40 degrees: 10 beyond", Quaternion::Euler(0, 0, 40), {}, 0.4f, true, 10 * 800, {0, 0, -1}},
      {"40 degrees the other way",
       Quaternion::Euler(0, 0, -40),
       {},
       0.4f,
       true,
       10 * 800,
       {0, 0, 1}},
      {"nose up 40 degrees", Quaternion::Euler(-40, 0, 0), {}, 0.4f, true, 10 * 800, {1, 0, 0}},
      {"exactly on its roof", Quaternion::Euler(0, 0, 180), {}, 0.4f, true, 150 * 800, {0, 0, 1}},
      {"on its roof, heading east",
       Quaternion::Euler(0, 90, 180),
       {},
       0.4f,
       true,
       150 * 800,
       {1, 0, 0}},
      {"damping above one",
       Quaternion::Euler(0, 0, 60),
       {0, 0, 2},
       1.5f,
       true,
       30 * 800,
       {0, 0, -1}},
  };
  for (const Case& c : cases) {
    auto p = VehicleRestore::Compute(c.rotation, c.spin, 0.02f, 30, 800, c.damping);
    ASSERT_EQ(p.applies, c.applies) << c.what;
    if (!c.applies) continue;
    EXPECT_NEAR(p.torque.magnitude(), c.torque, c.torque * 1e-3f) << c.what;
    Vector3 axis = p.torque.normalized();
    EXPECT_NEAR(Vector3::Dot(axis, c.axis.normalized()), 1, 1e-3f) << c.what;
    // Horizontal, and square to the body's up.
    EXPECT_NEAR(axis.y, 0, 1e-3f) << c.what;
    EXPECT_NEAR(Vector3::Dot(axis, c.rotation * Vector3::up()), 0, 1e-3f) << c.what;
    // Damping of 1.5 makes the base 1 - damping equal to -0.5, and a negative base to the power
    // 0.02 is NaN, so this fails unless the base is kept from going below zero.
    EXPECT_TRUE(Finite(p.velocityChange)) << c.what;
  }
  // The damping takes out the turning about the axis, by (1 - damping) to the step's power.
  auto damped =
      VehicleRestore::Compute(Quaternion::Euler(0, 0, 60), {0, 0, 2}, 0.02f, 30, 800, 0.4f);
  // 0.6 to the power 0.02 is about 0.9898, so a spin of 2 about z gets a change of about -1.98,
  // nearly the whole spin in one step.
  EXPECT_NEAR(damped.velocityChange.z, -2 * std::pow(0.6f, 0.02f), 1e-4f);
}

TEST_F(Helpers, ACarOnItsRoofIsPushedBackOntoItsWheels) {
  struct Case {
    const char* what;
    Quaternion start;
  };
  const Case cases[] = {{"exactly on its roof", Quaternion::Euler(0, 0, 180)},
                        {"on its roof, turned", Quaternion::Euler(0, 37, 180)},
                        {"on its side", Quaternion::Euler(0, 0, 95)}};
  for (const Case& c : cases) {
    Restart();
    Ground();
    auto& car = GarageCar(0, {0, 1.2f, 0}, c.start);
    // Left on, recovery would reset a car on its roof after about three seconds, well within the
    // eight run here, and the car would come upright without the push.
    car.GetComponent<vehicle::VehicleRecovery>()->SetEnabled(false);  // the push alone
    car.gameObject().AddComponent<VehicleRestore>();
    Steps(400);
    // An up.y of 0.85 is a lean of about 32 degrees. The four grounded wheels checked next tell a
    // car standing on its wheels from one propped on its body.
    EXPECT_GT(car.transform().up().y, 0.85f) << c.what;
    EXPECT_EQ(car.wheels()->groundedCount(), 4) << c.what;
  }
}

TEST_F(Helpers, TheShadowLiesUnderTheWheelsFacingTheCarsWay) {
  Ground();
  auto& car = GarageCar(0, {3, 0, 4}, Quaternion::Euler(0, 30, 0));
  auto& shadow = GameObject::Create("Shadow");
  auto& s = shadow.AddComponent<VehicleShadow>();
  s.wheelRay = car.wheels();
  Settle();
  Vector3 mean;
  for (int i = 0; i < 4; ++i) mean += car.wheels()->ContactPoint(i) / 4.0f;
  EXPECT_EQ(shadow.transform().position(), mean + Vector3(0, 0.05f, 0));
  EXPECT_NEAR(mean.y, 0, 1e-3f);
  Vector3 f = car.transform().forward();
  // The body can pitch on its suspension while the shadow must lie flat, so the car's forward
  // loses its y and is normalized again before the headings are compared.
  EXPECT_NEAR(Vector3::Dot(shadow.transform().forward(), Vector3{f.x, 0, f.z}.normalized()), 1,
              1e-4f);
  EXPECT_NEAR(shadow.transform().up().y, 1, 1e-4f);
  // No wheel set, or one without wheels: the shadow stays where it is.
  shadow.transform().SetPosition({9, 9, 9});
  s.wheelRay = nullptr;
  Steps(3);
  EXPECT_EQ(shadow.transform().position(), Vector3(9, 9, 9));
  auto& bare = GameObject::Create("Bare");
  // A wheel set with no wheels has no contact points to average, so the shadow must keep its
  // position rather than jump to the origin or divide by zero.
  s.wheelRay = &bare.AddComponent<vehicle::WheelSet>();
  Steps(3);
  EXPECT_EQ(shadow.transform().position(), Vector3(9, 9, 9));
}

// Records the messages a car object gets, in order.
class Messages : public Behaviour {
 public:
  std::vector<std::string> got;
  void Awake() override {
    OnMessage("ResetPhysics", [this] { got.push_back("ResetPhysics"); });
    OnMessage("ResetWheels", [this] { got.push_back("ResetWheels"); });
  }
};

TEST_F(Helpers, TheCentreOfMassHelperMovesTheCentreAndShiftsTheInertia) {
  auto& go = GameObject::Create("Body");
  go.AddComponent<BoxCollider>().size = {2, 1, 4};
  auto& rb = go.AddComponent<Rigidbody>();
  rb.SetMass(1000);
  rb.useGravity = false;
  auto& log = go.AddComponent<Messages>();
  Vector3 before = rb.inertiaTensor();
  ASSERT_EQ(rb.centerOfMass(), Vector3::zero());
  auto& helper = go.AddComponent<VehicleSimpleTest>();
  // The centre is set after the component is added, so the helper has to take it up in the first
  // frame, not while it is being added.
  helper.centerOfMass = {0, -0.5f, 0};
  Frames(1);
  EXPECT_EQ(rb.centerOfMass(), Vector3(0, -0.5f, 0));
  // Moving the centre by 0.5 m adds mass times distance squared, 1000 * 0.25 = 250, about the axes
  // across the move. The y axis lies along the move and gains nothing.
  Vector3 grown = rb.inertiaTensor() - before;
  EXPECT_NEAR(grown.x, 250, 1e-2f);
  EXPECT_NEAR(grown.y, 0, 1e-2f);
  EXPECT_NEAR(grown.z, 250, 1e-2f);
  // Registered as a car with two wheels in front and two behind, then told to reset.
  auto& registry = vehicle::VehicleRegistry::Instance();
  ASSERT_TRUE(registry.Contains(go));
  auto front = registry.wheelGroup(go, vehicle::WheelGroupPosition::Front);
  auto rear = registry.wheelGroup(go, vehicle::WheelGroupPosition::Rear);
  ASSERT_TRUE(front && rear);
  // The offset is a group's first wheel and the count its size, so the front has wheels 0 and 1
  // and the rear 2 and 3.
  EXPECT_EQ(std::vector<int>({front->index, front->offset, front->count}),
            std::vector<int>({0, 0, 2}));
  EXPECT_EQ(std::vector<int>({rear->index, rear->offset, rear->count}),
            std::vector<int>({0, 2, 2}));
  EXPECT_EQ(log.got, (std::vector<std::string>{"ResetPhysics", "ResetWheels"}));
  // Enabled again after the centre moved elsewhere: moved back, the inertia shifted again,
  // and no second registration or reset.
  rb.SetCenterOfMass({0, 0.5f, 0});
  Vector3 now = rb.inertiaTensor();
  // No frame runs between here and the checks, so enabling alone has to move the centre. From 0.5
  // to -0.5 is a whole metre, which adds 1000 * 1 * 1 to the inertia read just before.
  helper.SetEnabled(false);
  helper.SetEnabled(true);
  EXPECT_EQ(rb.centerOfMass(), Vector3(0, -0.5f, 0));
  EXPECT_NEAR((rb.inertiaTensor() - now).x, 1000, 1e-2f);
  EXPECT_EQ(log.got.size(), 2u);
  // The registry is one shared instance, so this count also needs the cars of earlier tests to be
  // gone from it.
  EXPECT_EQ(registry.vehicles().size(), 1u);
}

TEST_F(Helpers, TheHelperOnAKitCarKeepsItDriving) {
  Ground();
  auto& car = GarageCar(0, {0, 0, 0});
  auto& helper = car.gameObject().AddComponent<VehicleSimpleTest>();
  helper.centerOfMass = {0, 0.3f, 0.1f};
  Settle();
  EXPECT_EQ(log_.Count(LogLevel::Error), 0) << "both messages have a receiver on a kit car";
  EXPECT_EQ(car.wheels()->groundedCount(), 4);
  car.input.throttle = 1;
  Steps(100);
  EXPECT_GT(car.speedKmh(), 30);
}

TEST(CreateCurve, TangentsByTheSmoothingAsked) {
  using S = VehicleUtils::CurveSmooth;
  // The keys' own tangents run from 5 to 10, none of them equal to a slope between keys (2, then
  // 0), so a kept tangent can't be mistaken for a computed one.
  const std::vector<Keyframe> keys{{0, 0, 5, 6}, {1, 2, 7, 8}, {3, 2, 9, 10}};
  struct Case {
    const char* what;
    S smooth;
    std::vector<float> in, out;
  };
  const Case cases[] = {
      // The last key's out-tangent has no next key to follow: it keeps its own.
      {"linear", S::Linear, {2, 2, 0}, {2, 0, 10}},
      // Linear, then each key's slopes blended with weight 0: key 1 takes (2 + 0) / 2.
      {"auto", S::Auto, {2, 1, 0}, {2, 1, 0}},
      {"free keeps the keys' own", S::Free, {5, 7, 9}, {6, 8, 10}},
  };
  for (const Case& c : cases) {
    auto curve = VehicleUtils::CreateCurve(keys, c.smooth);
    ASSERT_EQ(curve.length(), 3) << c.what;
    for (int i = 0; i < 3; ++i) {
      EXPECT_FLOAT_EQ(curve[i].inTangent, c.in[i]) << c.what << " key " << i;
      EXPECT_FLOAT_EQ(curve[i].outTangent, c.out[i]) << c.what << " key " << i;
      EXPECT_FLOAT_EQ(curve[i].value, keys[i].value) << c.what;
    }
  }
  // Linear tangents make a straight line between keys.
  EXPECT_NEAR(VehicleUtils::CreateCurve(keys, S::Linear).Evaluate(0.25f), 0.5f, 1e-5f);
  // Two keys at one time: finite tangents and a finite curve everywhere.
  const std::vector<Keyframe> twins{{0, 0, 0, 0}, {1, 1, 0, 0}, {1, 3, 0, 0}, {2, 3, 0, 0}};
  // The two keys at time 1 would give a slope of 2 / 0. Free is left out because it keeps the
  // tangents it is given and works out no slope.
  for (S smooth : {S::Linear, S::Auto}) {
    auto curve = VehicleUtils::CreateCurve(twins, smooth);
    for (int i = 0; i < curve.length(); ++i) {
      EXPECT_TRUE(std::isfinite(curve[i].inTangent)) << i;
      EXPECT_TRUE(std::isfinite(curve[i].outTangent)) << i;
    }
    // The range runs past both ends, and steps of 0.125 are exact in binary, so t lands on 1,
    // where the twin keys meet.
    for (float t = -0.5f; t <= 2.5f; t += 0.125f)
      EXPECT_TRUE(std::isfinite(curve.Evaluate(t))) << t;
  }
}

TEST(VehicleUtilsConstants, UnitsAndEnumerations) {
  EXPECT_FLOAT_EQ(VehicleUtils::ToMetersPerSecs * VehicleUtils::ToKmh, 1);
  EXPECT_NEAR(VehicleUtils::ToRPM, 60 / (2 * Mathf::PI), 1e-5f);
  EXPECT_NEAR(VehicleUtils::ToMph, 3600 / 1609.344f, 1e-5f);
  EXPECT_EQ(static_cast<int>(VehicleUtils::WheelPos::NUM_WHEELS), 4);
  EXPECT_EQ(static_cast<int>(VehicleUtils::WheelPos::RR_LEFT), 2);
  EXPECT_EQ(static_cast<int>(VehicleUtils::DifferentialPos::NUM_DIFFERENTIALS), 3);
  EXPECT_EQ(static_cast<int>(VehicleUtils::Traction::AWD), 2);
  EXPECT_EQ(static_cast<int>(VehicleUtils::CurveSmooth::Auto), 2);
}

}  // namespace
