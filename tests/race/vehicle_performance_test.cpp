// The garage's six cars on the proving ground: what their stat bars promise shows in how they
// accelerate, stop and corner.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "race/vehicle_fixture.h"

namespace {

using namespace engine;
using namespace vehicle_test;
using Performance = VehicleWorld;

struct Result {
  const char* car;
  float stat;   // the stat bar the measure should follow
  float value;  // the measure
};

// Every pair of cars whose stats differ by a bar's step must come out in that order.
void ExpectOrdered(const std::vector<Result>& results, bool higherStatGivesHigherValue,
                   const char* what) {
  for (const Result& a : results)
    for (const Result& b : results) {
      if (a.stat + 0.04f >= b.stat) continue;
      if (higherStatGivesHigherValue)
        EXPECT_LT(a.value, b.value) << what << ": " << a.car << " (" << a.stat << ") against "
                                    << b.car << " (" << b.stat << ")";
      else
        EXPECT_GT(a.value, b.value) << what << ": " << a.car << " (" << a.stat << ") against "
                                    << b.car << " (" << b.stat << ")";
    }
}

TEST_F(Performance, QuickerCarsReachHundredSooner) {
  std::vector<Result> results;
  for (int i = 0; i < content::kCarCount; ++i) {
    Restart();
    Ground();
    auto& car = GarageCar(i, {0, 0, -1000});
    Settle();
    car.input.throttle = 1;
    int steps = 0;
    while (car.speedKmh() < 100 && steps < 1000) {
      Steps(1);
      ++steps;
    }
    results.push_back(
        {content::GarageCars()[i].name, content::GarageCars()[i].acceleration, steps * 0.02f});
    // Straight on, and within what road cars do.
    EXPECT_NEAR(car.transform().position().x, 0, 0.2f) << results.back().car;
    EXPECT_GT(results.back().value, 3.5f) << results.back().car;
    EXPECT_LT(results.back().value, 10.0f) << results.back().car;
  }
  ExpectOrdered(results, false, "0-100 km/h");
}

TEST_F(Performance, BetterBrakesStopShorterFromHundred) {
  std::vector<Result> results;
  for (int i = 0; i < content::kCarCount; ++i) {
    Restart();
    Ground();
    auto& car = GarageCar(i, {0, 0, -1000});
    Settle();
    car.input.throttle = 1;
    while (car.speedKmh() < 100) Steps(1);
    car.input = {0, 1, 0, 0};
    float from = car.transform().position().z;
    int steps = 0;
    while (car.forwardSpeed() > 0.05f && steps < 500) {
      Steps(1);
      ++steps;
    }
    Result r{content::GarageCars()[i].name, content::GarageCars()[i].braking,
             car.transform().position().z - from};
    results.push_back(r);
    EXPECT_GT(r.value, 30) << r.car;
    EXPECT_LT(r.value, 60) << r.car;
    EXPECT_LT(steps, 500) << r.car << " never stopped";
    EXPECT_NEAR(car.transform().position().x, 0, 0.3f) << r.car;  // the brakes keep it straight
  }
  ExpectOrdered(results, false, "braking distance");
}

TEST_F(Performance, BetterHandlingCornersHarderAtTheLimit) {
  // Full lock at a steady 20 m/s: the steering allows a little more than the tyres hold, so
  // the car circles at its grip limit, running wide.
  std::vector<Result> results;
  for (int i = 0; i < content::kCarCount; ++i) {
    Restart();
    Ground();
    auto& car = GarageCar(i, {0, 0, 0});
    auto* rb = car.GetComponent<Rigidbody>();
    Cruise cruise{20};
    double sum = 0, speed = 0;
    int n = 0;
    for (int s = 0; s < 1200; ++s) {
      cruise.Apply(car);
      car.input.steer = s > 250 ? 1 : 0;
      Steps(1);
      if (s >= 900) {
        sum += car.forwardSpeed() * rb->angularVelocity().y;
        speed += car.forwardSpeed();
        ++n;
      }
    }
    Result r{content::GarageCars()[i].name, content::GarageCars()[i].handling,
             static_cast<float>(sum / n / 9.81)};
    results.push_back(r);
    EXPECT_NEAR(speed / n, 20, 0.6) << r.car;
    EXPECT_GT(r.value, 0.8f) << r.car;
    EXPECT_LT(r.value, 1.4f) << r.car;
    EXPECT_GT(car.transform().up().y, 0.95f) << r.car;
  }
  ExpectOrdered(results, true, "lateral g");
  // Equal handling, nearly equal grip, whatever else differs.
  for (const Result& a : results)
    for (const Result& b : results) {
      if (std::fabs(a.stat - b.stat) < 1e-3f) {
        EXPECT_NEAR(a.value, b.value, 0.05f) << a.car << " " << b.car;
      }
    }
}

TEST_F(Performance, TheHandbrakeHoldsACarOnASlope) {
  struct Case {
    float degrees;
    bool handbrake;
    bool rolls;
  };
  const Case cases[] = {
      {8, true, false}, {15, true, false}, {22, true, false}, {8, false, true}, {15, false, true}};
  for (const Case& c : cases) {
    Restart();
    Ground();
    Slope(c.degrees, {0, 0, 10}, 80);
    Quaternion tilt = Quaternion::Euler(-c.degrees, 0, 0);
    Vector3 at = Vector3{0, 0, 10} + tilt * Vector3{0, 0.05f, 40};
    auto& car = GarageCar(0, at, tilt);
    car.input.handbrake = c.handbrake ? 1 : 0;
    Steps(100);
    Vector3 settled = car.transform().position();
    Steps(250);
    float moved = Vector3::Distance(settled, car.transform().position());
    if (c.rolls)
      EXPECT_GT(moved, 2) << c.degrees << " degrees, no handbrake";
    else
      EXPECT_LT(moved, 0.02f) << c.degrees << " degrees, handbrake";
    EXPECT_EQ(car.wheels()->groundedCount(), 4) << c.degrees;
  }
}

}  // namespace
