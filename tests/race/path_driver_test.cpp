// The path driver round closed test paths, and the racing line it follows.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "kits/vehicle/path_driver.h"
#include "kits/vehicle/racing_line.h"
#include "race/vehicle_fixture.h"

namespace {

using namespace engine;
using namespace vehicle_test;
using vehicle::RacingLine;

// Two straights joined by half circles, driven clockwise seen from above (turning right).
std::vector<Vector3> Stadium(float straight, float radius) {
  std::vector<Vector3> p;
  for (float z = 0; z < straight; z += 2) p.push_back({0, 0, z});
  for (int i = 0; i < 40; ++i) {
    float a = Mathf::PI * i / 40;
    p.push_back({radius - radius * std::cos(a), 0, straight + radius * std::sin(a)});
  }
  for (float z = straight; z > 0; z -= 2) p.push_back({2 * radius, 0, z});
  for (int i = 0; i < 40; ++i) {
    float a = Mathf::PI * i / 40;
    p.push_back({radius + radius * std::cos(a), 0, -radius * std::sin(a)});
  }
  return p;
}

// A long straight into a tight hairpin, back along a bent return with a chicane.
std::vector<Vector3> HairpinAndChicane() {
  std::vector<Vector3> p;
  for (float z = 0; z < 250; z += 2) p.push_back({0, 0, z});
  for (int i = 0; i <= 30; ++i) {  // hairpin of radius 15 to the right
    float a = Mathf::PI * i / 30;
    p.push_back({15 - 15 * std::cos(a), 0, 250 + 15 * std::sin(a)});
  }
  for (float z = 248; z > 150; z -= 2) p.push_back({30, 0, z});
  for (float z = 150; z > 90; z -= 2) {  // the chicane: out 8 m and back
    float s = (150 - z) / 60;
    p.push_back({30 + 8 * std::sin(Mathf::PI * s), 0, z});
  }
  for (float z = 90; z > 0; z -= 2) p.push_back({30, 0, z});
  for (int i = 0; i < 30; ++i) {  // the turn home, radius 15
    float a = Mathf::PI * i / 30;
    p.push_back({15 + 15 * std::cos(a), 0, -15 * std::sin(a)});
  }
  return p;
}

TEST(RacingLineTest, DistancesProjectionsAndBends) {
  RacingLine line(Stadium(100, 20));
  float expected = 2 * 100 + 2 * Mathf::PI * 20;
  EXPECT_NEAR(line.length(), expected, 0.5f);
  struct Case {
    const char* what;
    Vector3 point;
    float distance, lateral;
  };
  const Case cases[] = {
      {"on the first straight", {0, 0, 30}, 30, 0},
      {"to its left", {-3, 0, 30}, 30, -3},
      {"to its right", {2, 0, 60}, 60, 2},
      {"on the back straight", {40, 0, 70}, 100 + Mathf::PI * 20 + 30, 0},
      {"inside the far bend", {20, 0, 100 + 15}, 100 + Mathf::PI * 10, 5},
  };
  for (const Case& c : cases) {
    auto at = line.Project(c.point);
    EXPECT_NEAR(at.distance, c.distance, 0.3f) << c.what;
    EXPECT_NEAR(at.lateral, c.lateral, 0.1f) << c.what;
    // The same answer when searched from a nearby segment.
    auto near = line.Project(c.point, at.segment);
    EXPECT_NEAR(near.distance, at.distance, 1e-3f) << c.what;
  }
  EXPECT_EQ(line.PointAt(line.length() + 30), line.PointAt(30));
  EXPECT_EQ(line.PointAt(-10), line.PointAt(line.length() - 10));
  EXPECT_NEAR(line.CurvatureAt(50), 0, 1e-4f);
  EXPECT_NEAR(line.CurvatureAt(100 + Mathf::PI * 10), 1 / 20.0f, 0.003f);  // turning right
  auto pose = line.PoseAt(100 + Mathf::PI * 20 + 10);
  EXPECT_NEAR((pose.rotation * Vector3::forward()).z, -1, 1e-3f);
  EXPECT_TRUE(RacingLine({{0, 0, 0}, {0, 0, 0}}).empty());
}

using PathDriving = VehicleWorld;

TEST_F(PathDriving, LapsAClosedPathWithoutLeavingIt) {
  struct Case {
    const char* path;
    std::vector<Vector3> points;
    int car;
    float tightestRadius;
  };
  const Case cases[] = {
      {"stadium", Stadium(200, 40), 0, 40},
      {"stadium", Stadium(200, 40), 5, 40},
      {"hairpin and chicane", HairpinAndChicane(), 0, 15},
      {"hairpin and chicane", HairpinAndChicane(), 3, 15},
  };
  for (const Case& c : cases) {
    Restart();
    Ground();
    auto& car = GarageCar(c.car, {0, 0, 4});
    auto& driver = car.gameObject().AddComponent<vehicle::PathDriver>();
    driver.SetPath(c.points);
    float worst = 0, fastest = 0, slowestInBends = 1e9f;
    int steps = 0;
    while (driver.laps() < 2 && steps < 6000) {
      Steps(1);
      ++steps;
      worst = std::max(worst, std::fabs(driver.lateralError()));
      fastest = std::max(fastest, car.forwardSpeed());
      if (std::fabs(driver.line().CurvatureAt(driver.distance())) > 0.8f / c.tightestRadius)
        slowestInBends = std::min(slowestInBends, car.forwardSpeed());
    }
    const char* name = content::GarageCars()[c.car].name;
    EXPECT_EQ(driver.laps(), 2) << c.path << ", " << name;
    EXPECT_LT(worst, 3.5f) << c.path << ", " << name;  // a road is 10 m wide or more
    EXPECT_GT(car.transform().up().y, 0.95f) << c.path << ", " << name;
    // It slowed for the tightest bend to what the tyres hold there, and no further than
    // needed; and it went much faster on the straights.
    float holds = std::sqrt(car.LateralGripEstimate() * c.tightestRadius);
    EXPECT_LT(slowestInBends, holds) << c.path << ", " << name;
    EXPECT_GT(slowestInBends, 0.5f * holds) << c.path << ", " << name;
    EXPECT_GT(fastest, 1.5f * slowestInBends) << c.path << ", " << name;
  }
}

TEST_F(PathDriving, DrivesThroughTheControlsAndLetsGoWhenTold) {
  Ground();
  auto& car = GarageCar(0, {0, 0, 4});
  auto& driver = car.gameObject().AddComponent<vehicle::PathDriver>();
  driver.SetPath(Stadium(200, 40));
  Steps(100);
  EXPECT_GT(car.input.throttle, 0.3f);
  EXPECT_GT(car.speedKmh(), 30);
  // Until the start the controller ignores it, as it would a player.
  car.canControl = false;
  Steps(200);
  EXPECT_LT(std::fabs(car.forwardSpeed()), 0.1f);
  car.canControl = true;
  driver.driving = false;
  car.input = {};
  Steps(50);
  EXPECT_EQ(car.input.throttle, 0);
  EXPECT_LT(std::fabs(car.forwardSpeed()), 0.5f);
  // A pose to put the car back at: on the line, heading along it.
  auto pose = driver.PoseOnLine({5, 3, 120});
  EXPECT_EQ(pose.position, Vector3(0, 0, 120));
  EXPECT_NEAR((pose.rotation * Vector3::forward()).z, 1, 1e-4f);
}

}  // namespace
