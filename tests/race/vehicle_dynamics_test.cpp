// How the car behaves between the pedals and the road: the tyres' friction ellipse, the
// drivetrain, sliding and recovering, reverse, the driver rules and the same run twice.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "kits/vehicle/drivetrain.h"
#include "kits/vehicle/tyre_model.h"
#include "kits/vehicle/vehicle_registry.h"
#include "platform/settings.h"
#include "race/vehicle_fixture.h"

namespace {

using namespace engine;
using namespace vehicle_test;
using vehicle::CombinedTyreForce;
using vehicle::TyreTuning;
using Dynamics = VehicleWorld;

TEST(TyreModel, ForcesStayInsideTheFrictionEllipse) {
  TyreTuning tyre;
  tyre.nominalLoad = 3000;
  const float load = 3000;
  struct Case {
    const char* what;
    float ratio, angle;
    float along, across;  // expected, as fractions of the grip times the load (-1: don't care)
  };
  const Case cases[] = {
      {"rolling freely", 0, 0, 0, 0},
      {"driving at the peak", tyre.peakSlipRatio, 0, 1, 0},
      {"braking at the peak", -tyre.peakSlipRatio, 0, -1, 0},
      {"cornering at the peak", 0, tyre.peakSlipAngle, 0, -1},
      {"well past the peak", 0, 4 * tyre.peakSlipAngle, 0, -tyre.slidingGrip},
      {"locked wheel", -1, 0, -tyre.slidingGrip, 0},
  };
  for (const Case& c : cases) {
    auto f = CombinedTyreForce(tyre, load, c.ratio, c.angle);
    EXPECT_NEAR(f.longitudinal, c.along * tyre.longitudinalGrip * load, 1) << c.what;
    EXPECT_NEAR(f.lateral, c.across * tyre.lateralGrip * load, 1) << c.what;
  }
  // Anywhere on a grid of slips: inside the ellipse, and a wheel spinning or locked leaves
  // less for cornering than one rolling at the same slip angle.
  for (float ratio = -1; ratio <= 1; ratio += 0.05f)
    for (float angle = -0.6f; angle <= 0.6f; angle += 0.03f) {
      auto f = CombinedTyreForce(tyre, load, ratio, angle);
      float ex = f.longitudinal / (tyre.longitudinalGrip * load);
      float ey = f.lateral / (tyre.lateralGrip * load);
      ASSERT_LE(ex * ex + ey * ey, 1 + 1e-4f) << ratio << " " << angle;
      float pure = CombinedTyreForce(tyre, load, 0, angle).lateral;
      ASSERT_LE(std::fabs(f.lateral), std::fabs(pure) + 1e-3f) << ratio << " " << angle;
    }
  // The slope the wheel's spin step leans on is the force's own.
  for (float ratio = -0.5f; ratio <= 0.5f; ratio += 0.037f)
    for (float angle : {0.0f, 0.05f, 0.2f}) {
      const float h = 1e-3f;
      float numeric = (CombinedTyreForce(tyre, load, ratio + h, angle).longitudinal -
                       CombinedTyreForce(tyre, load, ratio - h, angle).longitudinal) /
                      (2 * h);
      float slope = CombinedTyreForce(tyre, load, ratio, angle).longitudinalSlope;
      EXPECT_NEAR(slope, numeric, 0.02f * std::fabs(numeric) + 50) << ratio << " " << angle;
    }
  // A heavier load grips less per newton.
  EXPECT_GT(std::fabs(CombinedTyreForce(tyre, 1500, 0, tyre.peakSlipAngle).lateral) / 1500,
            std::fabs(CombinedTyreForce(tyre, 6000, 0, tyre.peakSlipAngle).lateral) / 6000);
}

TEST(Drivetrain, EngineClutchAndGearbox) {
  vehicle::VehicleTuning t = vehicle::VehicleTuning::FromStats(0.5f, 0.5f, 0.5f, 0.5f);
  const float toRpm = 60 / (2 * Mathf::PI);
  float firstOverall = t.gearbox.ratios[0] * t.gearbox.finalDrive;
  // Road speed (as wheel rad/s) at which first gear turns the engine at a fraction of maxRpm.
  auto omegaAt = [&](float fraction, float overall) {
    return fraction * t.engine.maxRpm / toRpm / overall;
  };
  struct Case {
    const char* what;
    float throttle, omega;
    int gearAfter;
    float rpmAtLeast, rpmAtMost;
    int torqueSign;  // of the torque at the wheels
  };
  const Case cases[] = {
      {"standing start slips the clutch", 1, 0, 1, 0.44f * t.engine.maxRpm, 0.46f * t.engine.maxRpm,
       1},
      {"idling", 0, 0, 1, t.engine.idleRpm, t.engine.idleRpm, 0},
      {"pulling in first", 1, omegaAt(0.6f, firstOverall), 1, 0.59f * t.engine.maxRpm,
       0.61f * t.engine.maxRpm, 1},
      {"near the limiter changes up", 1, omegaAt(0.95f, firstOverall), 2, 0, t.engine.maxRpm, 0},
      {"closed throttle holds back", 0, omegaAt(0.7f, firstOverall), 1, 0.69f * t.engine.maxRpm,
       0.71f * t.engine.maxRpm, -1},
  };
  for (const Case& c : cases) {
    vehicle::Drivetrain d;
    float torque = d.Step(t, c.throttle, c.omega, c.omega, 0.02f);
    EXPECT_EQ(d.gear(), c.gearAfter) << c.what;
    EXPECT_GE(d.rpm(), c.rpmAtLeast) << c.what;
    EXPECT_LE(d.rpm(), c.rpmAtMost) << c.what;
    EXPECT_EQ(torque > 1 ? 1 : torque < -1 ? -1 : 0, c.torqueSign) << c.what << " " << torque;
  }
  // While a gear changes there is no drive; afterwards the next gear pulls.
  vehicle::Drivetrain d;
  d.Step(t, 1, omegaAt(0.95f, firstOverall), omegaAt(0.95f, firstOverall), 0.02f);
  float during = d.Step(t, 1, omegaAt(0.95f, firstOverall), omegaAt(0.95f, firstOverall), 0.02f);
  EXPECT_EQ(during, 0);
  for (int i = 0; i < 10; ++i)
    d.Step(t, 1, omegaAt(0.95f, firstOverall), omegaAt(0.95f, firstOverall), 0.02f);
  EXPECT_GT(d.Step(t, 1, omegaAt(0.95f, firstOverall), omegaAt(0.95f, firstOverall), 0.02f), 0);
  // Wheelspin alone changes no gear: the box goes by the road.
  vehicle::Drivetrain spin;
  spin.Step(t, 1, omegaAt(0.95f, firstOverall), omegaAt(0.2f, firstOverall), 0.02f);
  EXPECT_EQ(spin.gear(), 1);
  // At the limiter the engine gives nothing more; in reverse it pushes backwards.
  vehicle::Drivetrain limit;
  EXPECT_LE(limit.Step(t, 1, omegaAt(1.01f, firstOverall), omegaAt(0.5f, firstOverall), 0.02f), 0);
  vehicle::Drivetrain back;
  back.SelectReverse();
  EXPECT_LT(back.Step(t, 1, 0, 0, 0.02f), 0);
}

TEST_F(Dynamics, AHandbrakeTurnSlidesAndTheCarRecovers) {
  Ground();
  auto& car = GarageCar(0, {0, 0, -500});
  auto* rb = car.GetComponent<Rigidbody>();
  Settle();
  car.input.throttle = 1;
  while (car.speedKmh() < 70) Steps(1);
  float widest = 0;
  int recoveredAt = -1;
  for (int s = 0; s < 400 && recoveredAt < 0; ++s) {
    float slip = Vector3::SignedAngle(car.transform().forward(), rb->velocity(), Vector3::up());
    widest = std::max(widest, std::fabs(slip));
    // A pull of the handbrake with the wheel turned, then a driver catching the slide.
    if (s < 20)
      car.input = {0, 0, 0.6f, 1};
    else
      car.input = {0.3f, 0, Mathf::Clamp(slip / 15, -1.0f, 1.0f), 0};
    Steps(1);
    if (s > 20 && std::fabs(slip) < 2 && std::fabs(rb->angularVelocity().y) < 0.1f) recoveredAt = s;
  }
  EXPECT_GT(widest, 25) << "the rear never stepped out";
  ASSERT_GT(recoveredAt, 0) << "never recovered";
  EXPECT_LT(recoveredAt, 300);
  EXPECT_GT(car.speedKmh(), 20);
  EXPECT_GT(car.transform().up().y, 0.95f);
}

TEST_F(Dynamics, TractionControlKeepsTheDrivenWheelsFromSpinning) {
  struct Case {
    bool tractionControl;
    float atLeast, atMost;  // the rear wheels' slip ratio while launching
  };
  const Case cases[] = {{true, 0.02f, 0.15f}, {false, 0.5f, 100}};
  for (const Case& c : cases) {
    Restart();
    Ground();
    vehicle::VehicleTuning t = content::RaceTuning(content::GarageCars()[5]);
    t.tractionControl = c.tractionControl;
    auto& car = Car(t, {0, 0, 0});
    Settle();
    car.input.throttle = 1;
    Steps(25);
    float slip = car.wheels()->state(2).slipRatio;
    EXPECT_GE(slip, c.atLeast) << "traction control " << c.tractionControl;
    EXPECT_LE(slip, c.atMost) << "traction control " << c.tractionControl;
  }
}

TEST_F(Dynamics, AHeldBrakeBacksUpOnceStoppedAndTheThrottleDrivesOnAgain) {
  Ground();
  auto& car = GarageCar(1, {0, 0, 0});
  Settle();
  car.input.brake = 1;
  Steps(150);
  EXPECT_EQ(car.gear(), vehicle::Drivetrain::kReverse);
  EXPECT_LT(car.forwardSpeed(), -1);
  EXPECT_LT(car.transform().position().z, -1);
  car.input = {1, 0, 0, 0};
  Steps(150);
  EXPECT_GE(car.gear(), 1);
  EXPECT_GT(car.forwardSpeed(), 1);
}

TEST_F(Dynamics, InputCountsOnlyWhenTheCarMayBeDriven) {
  struct Case {
    const char* what;
    bool canControl, player, enabled;
    int autoAcceleration;  // stored setting, -1 for none
    float throttle;        // pressed
    bool moves;
  };
  const Case cases[] = {
      {"driven", true, false, true, -1, 1, true},
      {"before the start", false, true, true, -1, 1, false},
      {"controller off", true, true, false, -1, 1, false},
      {"auto-acceleration drives the player", true, true, true, 1, 0, true},
      {"auto-acceleration off", true, true, true, 0, 0, false},
      {"auto-acceleration is the player's only", true, false, true, 1, 0, false},
      {"auto-acceleration waits for the start", false, true, true, 1, 0, false},
  };
  for (const Case& c : cases) {
    Restart();
    if (c.autoAcceleration >= 0) PlayerPrefs::SetInt("AutoAcceleration", c.autoAcceleration);
    Ground();
    auto& car = GarageCar(0, {0, 0, 0});
    car.isPlayer = c.player;
    car.canControl = c.canControl;
    car.SetEnabled(c.enabled);
    Settle();
    float from = car.transform().position().z;
    car.input.throttle = c.throttle;
    Steps(100);
    float moved = car.transform().position().z - from;
    if (c.moves)
      EXPECT_GT(moved, 3) << c.what;
    else
      EXPECT_LT(std::fabs(moved), 0.05f) << c.what;
    // Whether driven or not, the car stands on its wheels.
    EXPECT_EQ(car.wheels()->groundedCount(), 4) << c.what;
    EXPECT_GT(car.transform().position().y, -0.05f) << c.what;
  }
}

TEST_F(Dynamics, SteeringNarrowsWithSpeed) {
  Ground();
  auto& car = GarageCar(2, {0, 0, 0});
  // Full lock at walking pace, then less and less, never below the least.
  EXPECT_EQ(car.MaxSteerAngle(0), car.tuning.steering.maxAngle);
  float last = car.MaxSteerAngle(5);
  EXPECT_LE(last, car.tuning.steering.maxAngle);
  for (float v : {15.0f, 30.0f, 60.0f, 90.0f}) {
    float angle = car.MaxSteerAngle(v);
    EXPECT_LT(angle, last) << v;
    EXPECT_GE(angle, car.tuning.steering.minAngle) << v;
    last = angle;
  }
  // At speed the steering still reaches a little past the tyres' peak, no further.
  float v = 40;
  float geometric =
      std::atan(car.wheelbase() * car.LateralGripEstimate() / (v * v)) * Mathf::Rad2Deg;
  EXPECT_GT(car.MaxSteerAngle(v), geometric + car.tuning.tyres.peakSlipAngle * Mathf::Rad2Deg);
  EXPECT_LT(car.MaxSteerAngle(v), geometric + 2 * car.tuning.tyres.peakSlipAngle * Mathf::Rad2Deg);
}

TEST_F(Dynamics, TheRegistrysFrontGroupIsWhatSteers) {
  Ground();
  auto& car = GarageCar(0, {0, 0, 0});
  Settle();
  // Declared the other way round: the wheels at the back now steer.
  auto& registry = vehicle::VehicleRegistry::Instance();
  registry.SetWheelGroup(car.gameObject(), vehicle::WheelGroupPosition::Front, {0, 2, 2});
  registry.SetWheelGroup(car.gameObject(), vehicle::WheelGroupPosition::Rear, {0, 0, 2});
  car.gameObject().SendMessage("ResetPhysics");
  car.input.steer = 1;
  Steps(20);
  EXPECT_EQ(car.wheels()->controls[0].steerAngle, 0);
  EXPECT_GT(car.wheels()->controls[2].steerAngle, 5);
  EXPECT_GT(car.wheels()->controls[3].steerAngle, 5);
  // A group that does not fit the car's wheels is not taken.
  registry.SetWheelGroup(car.gameObject(), vehicle::WheelGroupPosition::Front, {0, 3, 2});
  car.gameObject().SendMessage("ResetPhysics");
  Steps(20);
  EXPECT_GT(car.wheels()->controls[0].steerAngle, 5);
}

// The pose of a car after a scripted drive, step by step.
std::vector<float> Drive(uint64_t seed, float steerAt3s) {
  EngineOptions o;
  o.seed = seed;
  Engine engine(o);
  auto& ground = GameObject::Create("Ground");
  ground.transform().SetPosition({0, -1, 0});
  ground.AddComponent<BoxCollider>().size = {2000, 2, 2000};
  for (int i = 0; i < 20; ++i) {
    auto& wall = GameObject::Create("Wall");
    wall.transform().SetPosition({-30 + 3.0f * i, 0.5f, 80 + 2.0f * i});
    wall.AddComponent<BoxCollider>().size = {1, 1, 1};
  }
  auto& car = *content::BuildRaceCar(3, {{0, 0, 0}, Quaternion::identity()}, false)
                   .GetComponent<vehicle::CarController>();
  std::vector<float> trace;
  for (int s = 0; s < 600; ++s) {
    float t = s * 0.02f;
    car.input = {t < 8 ? 1.0f : 0.0f, t >= 8 ? 0.8f : 0.0f, t > 3 ? steerAt3s : 0.0f,
                 t > 5 && t < 5.5f ? 1.0f : 0.0f};
    engine.Frame(0.02);
    Vector3 p = car.transform().position();
    Quaternion q = car.transform().rotation();
    trace.insert(trace.end(), {p.x, p.y, p.z, q.x, q.y, q.z, q.w});
  }
  return trace;
}

TEST(Determinism, TheSameInputsGiveTheSameTrajectoryBitForBit) {
  std::vector<float> a = Drive(1, 0.4f), b = Drive(1, 0.4f), other = Drive(1, 0.41f);
  ASSERT_EQ(a.size(), b.size());
  EXPECT_EQ(std::memcmp(a.data(), b.data(), a.size() * sizeof(float)), 0);
  EXPECT_NE(std::memcmp(a.data(), other.data(), a.size() * sizeof(float)), 0);
}

}  // namespace
