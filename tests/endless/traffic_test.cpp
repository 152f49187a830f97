// Traffic: the recycling window, placement, gap-keeping, knocks, smashes and lane changes.
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "endless/bounds_extension.h"
#include "endless/gameplay_controller.h"
#include "endless/traffic_car.h"
#include "endless/traffic_pooling.h"
#include "platform/physics.h"
#include "shell/game_manager.h"
#include "shell/save_data.h"
#include "support/world.h"

using namespace engine;
using EndlessMode::CollisionDirection;

namespace {

// The sensor sizes checked further down derive from this 2 x 1.5 x 4 body, so changing the box
// means reworking those numbers too.
Prefab TestCar() {
  return Prefab{"TestCar", [](GameObject& root) {
                  root.tag = "Traffic";
                  root.transform().SetPosition({0, 0.5f, -100});
                  root.AddComponent<Rigidbody>().SetMass(1000);
                  auto& box = root.AddComponent<BoxCollider>();
                  box.size = {2, 1.5f, 4};
                  root.AddComponent<Zt_TrafficCar>();
                }};
}

// Every test starts with four lanes at x = 0, 3.5, 7 and 10.5 and six pooled cars made from one
// prefab. Lane index times 3.5 gives a car's x, a relation that Place and the placement test both
// rely on.
class TrafficTest : public testing_support::WorldTest {
 protected:
  TrafficTest() {
    // These two are static state that outlives a test, so they are cleared both before the world
    // is built and again in the destructor.
    GameManager::ResetForTests();
    SaveData::Instance.reset();
    GameObject& camera = GameObject::Create("Camera");
    GameObject& poolObject = GameObject::Create("Pool");
    pool = &poolObject.AddComponent<Zt_TrafficPooling>();
    for (int i = 0; i < 4; ++i) {
      GameObject& line = GameObject::Create("Line" + std::to_string(i));
      line.transform().SetPosition({i * 3.5f, 0, 0});
      pool->lines.push_back(&line.transform());
    }
    pool->trafficCars.push_back({TestCar(), 6});
    Frames(2);  // the pool waits its spawn delay (0) before creating the cars
    // The pool follows the same transform that cameraT points to, so a test moves the recycling
    // window simply by moving cameraT.
    pool->reference = &camera.transform();
    cameraT = &camera.transform();
  }
  ~TrafficTest() override {
    GameManager::ResetForTests();
    SaveData::Instance.reset();
  }
  Zt_TrafficCar& Car(int i) { return *pool->_trafficCars[i]; }
  // A car placed by hand, as a placement would leave it.
  Zt_TrafficCar& Place(int i, int lane, float z) {
    // currentLine and x have to agree, so both are set from the same lane. OnReAligned comes last,
    // once the car is active and in position; it also restarts the half second in which contacts
    // are ignored.
    Zt_TrafficCar& car = Car(i);
    car.gameObject().SetActive(true);
    car.currentLine = lane;
    car.transform().SetPosition({lane * 3.5f, 0.5f, z});
    car.OnReAligned();
    return car;
  }
  // Builds the collision as the car being hit would receive it: the other party is described by
  // its solid body, not its sensor, and the normal is the direction in which the receiver is
  // pushed.
  Collision Contact(Zt_TrafficCar& other, Vector3 normal) {
    Collision c;
    c.collider = other.bodyCollider.get();
    c.gameObject = &other.gameObject();
    c.rigidbody = other.rigid.get();
    c.transform = &other.transform();
    c.contacts.push_back({other.transform().position(), normal, nullptr, c.collider});
    return c;
  }

  Zt_TrafficPooling* pool;
  Transform* cameraT;
};

TEST_F(TrafficTest, PoolCreatesInactiveCopiesWithSensors) {
  ASSERT_EQ(pool->_trafficCars.size(), 6u);
  for (auto& car : pool->_trafficCars) {
    EXPECT_FALSE(car->gameObject().activeSelf());
    ASSERT_TRUE(car->triggerCollider);
    EXPECT_TRUE(car->triggerCollider->isTrigger);
    // Rear face on the body's rear face, four body lengths long, half as wide again.
    EXPECT_FLOAT_EQ(car->triggerCollider->size.z, 16);
    EXPECT_FLOAT_EQ(car->triggerCollider->size.x, 3);
    EXPECT_FLOAT_EQ(car->triggerCollider->center.z, 6);
    EXPECT_EQ(car->triggerCollider->gameObject().layer, LayerMask::NameToLayer("TrafficCarVolume"));
    EXPECT_FLOAT_EQ(car->rigid->drag, 1);
    EXPECT_EQ(car->rigid->constraints, Zt_TrafficCar::kConstraints);
  }
}

TEST_F(TrafficTest, WindowKeepsCarsFrom15BehindTo525Ahead) {
  // With the camera at z = 100 the window is 100 - 15 = 85 to 100 + 525 = 625. Both limits are
  // inside it, and a centimetre beyond either one recycles the car.
  struct Case {
    float carZ;
    bool recycled;
  } cases[] = {{85, false}, {84.99f, true}, {625, false}, {625.01f, true}, {300, false}};
  cameraT->SetPosition({0, 0, 100});
  for (const Case& k : cases) {
    // Clears the cars left by the previous case, so that only the one under test is active.
    for (auto& c : pool->_trafficCars) c->gameObject().SetActive(false);
    Zt_TrafficCar& car = Place(0, 1, k.carZ);
    pool->AnimateTraffic();
    float z = car.transform().position().z;
    if (k.recycled) {
      // A recycled car lands 150 to 499 m ahead of the camera: 100 + 150 = 250 and 100 + 499 =
      // 599.
      EXPECT_GE(z, 250) << k.carZ;
      EXPECT_LE(z, 599) << k.carZ;
    } else {
      EXPECT_FLOAT_EQ(z, k.carZ) << k.carZ;
    }
  }
}

TEST_F(TrafficTest, PlacementsDrawLanesAndOffsetsAndNeverLeaveOverlaps) {
  std::set<int> lanes;
  for (int round = 0; round < 200; ++round) {
    // Each round jumps 1000 m, so cars still standing from the last round are at least 501 m
    // behind the camera and cannot crowd the new placements.
    cameraT->SetPosition({0, 0, round * 1000.0f});
    for (auto& c : pool->_trafficCars) pool->ReAlignTraffic(*c);
    for (auto& c : pool->_trafficCars) {
      // A placement may leave a car inactive, and such a car has no position worth checking.
      if (!c->gameObject().activeSelf()) continue;
      lanes.insert(c->currentLine);
      float offset = c->transform().position().z - cameraT->position().z;
      EXPECT_GE(offset, 150);
      EXPECT_LE(offset, 499);
      EXPECT_EQ(offset, std::floor(offset));
      EXPECT_FLOAT_EQ(c->transform().position().x, c->currentLine * 3.5f);
    }
    for (auto& a : pool->_trafficCars)
      for (auto& b : pool->_trafficCars) {
        if (a != b && a->gameObject().activeSelf() && b->gameObject().activeSelf()) {
          EXPECT_FALSE(a->triggerCollider->bounds().Intersects(b->triggerCollider->bounds()));
        }
      }
  }
  EXPECT_EQ(lanes, (std::set<int>{0, 1, 2, 3}));
}

// Boxes 2 wide centred on 0 and 1.9 share the span 0.9 to 1; at 2 they meet at 1, which still
// counts; at 2.1 a gap of 0.1 separates them.
TEST_F(TrafficTest, ContainBoundsIsOverlapWhenCentred) {
  GameObject& go = GameObject::Create("T");
  Bounds a({0, 0, 0}, {2, 2, 2});
  EXPECT_TRUE(
      Zt_BoundsExtension::ContainBounds(go.transform(), a, Bounds({1.9f, 0, 0}, {2, 2, 2})));
  EXPECT_TRUE(Zt_BoundsExtension::ContainBounds(go.transform(), a,
                                                Bounds({2, 0, 0}, {2, 2, 2})));  // touching
  EXPECT_FALSE(
      Zt_BoundsExtension::ContainBounds(go.transform(), a, Bounds({2.1f, 0, 0}, {2, 2, 2})));
}

TEST_F(TrafficTest, GapSetsDesiredSpeedAndBrakeLamps) {
  struct Case {
    float distance, fraction;
    bool braking;
  } cases[] = {{5, 0, true},      {10, 0, true},  {35, 0.5f, true}, {49, 0.78f, true},
               {50, 0.8f, false}, {60, 1, false}, {90, 1, false}};
  Zt_TrafficCar& car = Place(0, 1, 50);
  for (const Case& k : cases) {
    car.distance = k.distance;
    car.FixedUpdate();
    EXPECT_NEAR(car.desiredSpeed, car.maximumSpeed * k.fraction, 1e-4) << k.distance;
    EXPECT_EQ(car.brakingOn, k.braking) << k.distance;
  }
}

TEST_F(TrafficTest, FreshlyPlacedCarIgnoresContactsForHalfASecond) {
  // The second time round the car has long been settled: placed again, it is protected again.
  for (int placement = 0; placement < 2; ++placement) {
    SCOPED_TRACE(placement);
    Zt_TrafficCar& car = Place(0, 1, 50);
    Zt_TrafficCar& other = Place(1, 2, 50);
    Seconds(0.3);
    // The other car, on the right, pushes towards -x: it is told LEFT and moves away to the
    // right.
    car.OnCollisionEnter(Contact(other, {-1, 0, 0}));
    // On the second pass this also shows that the All set by the first pass is gone.
    EXPECT_EQ(car.signalsOn, Zt_TrafficCar::SignalsOn::Off);
    EXPECT_EQ(other.currentLine, 2);
    // Now 0.6 s after placement, so the same contact counts.
    Seconds(0.3);
    car.OnCollisionEnter(Contact(other, {-1, 0, 0}));
    EXPECT_EQ(car.signalsOn, Zt_TrafficCar::SignalsOn::All);
    EXPECT_EQ(other.currentLine, 3);
    EXPECT_EQ(other.changingLines, Zt_TrafficCar::ChangingLines::Right);
    Seconds(1);
  }
}

// LEFT raises the lane index and RIGHT lowers it. A knock that would lead below lane 0 or above
// lane 3 smashes the car instead.
TEST_F(TrafficTest, SideKnocksMoveALaneOrSmashAtTheEdge) {
  Zt_TrafficCar& car = Place(0, 0, 50);
  car.OnCollisionWithTraffic(CollisionDirection::LEFT);
  EXPECT_EQ(car.currentLine, 1);
  EXPECT_EQ(car.changingLines, Zt_TrafficCar::ChangingLines::Right);
  car.OnCollisionWithTraffic(CollisionDirection::RIGHT);
  EXPECT_EQ(car.currentLine, 0);
  car.OnCollisionWithTraffic(CollisionDirection::RIGHT);
  EXPECT_TRUE(car.destroyed);
  Zt_TrafficCar& edge = Place(1, 3, 80);
  edge.OnCollisionWithTraffic(CollisionDirection::LEFT);
  EXPECT_TRUE(edge.destroyed);
}

TEST_F(TrafficTest, RearHitSoftensSteeringForOneAndAHalfSeconds) {
  Zt_TrafficCar& car = Place(0, 1, 50);
  // Read before the hit, because the hit overwrites sideAcc.
  float original = car.sideAcc;
  car.OnCollisionWithPlayer(Collision{}, 10, CollisionDirection::BACK, CollisionDirection::LEFT);
  EXPECT_TRUE(log_.Contains("Traffic: Collided on back"));
  EXPECT_FLOAT_EQ(car.sideAcc, 20);
  Seconds(1.4);
  EXPECT_FLOAT_EQ(car.sideAcc, 20);
  Seconds(0.2);
  EXPECT_FLOAT_EQ(car.sideAcc, original);
}

TEST_F(TrafficTest, BoosterSmashFlingsTheCarAndItReturnsThreeSecondsLater) {
  GameplayController& run = GameObject::Create("Run").AddComponent<GameplayController>();
  Frames(1);
  // With booster time running, a touch from the player smashes the car outright, even in a lane
  // that is not at the edge, and the usual knock message is not logged.
  run.AddBoosterLifeTime(10);
  Zt_TrafficCar& car = Place(0, 1, 50);
  float y = car.defaultPositionY;
  car.OnCollisionWithPlayer(Collision{}, 10, CollisionDirection::RIGHT, CollisionDirection::RIGHT);
  EXPECT_TRUE(car.destroyed);
  EXPECT_TRUE(car.bodyCollider->isTrigger);
  EXPECT_FALSE(car.rigid->useGravity);
  EXPECT_EQ(car.rigid->constraints, 0u);
  EXPECT_FALSE(log_.Contains("Traffic: Collided on right"));
  car.DestroyThisVehicle();  // a second smash does not schedule a second return
  // The window now starts at 9985, far beyond the car at 50, so an ordinary car would be recycled
  // here.
  cameraT->SetPosition({0, 0, 10000});
  Seconds(2.9);
  EXPECT_TRUE(car.destroyed);  // not recycled while smashed
  Seconds(0.2);
  EXPECT_FALSE(car.destroyed);
  EXPECT_FALSE(car.bodyCollider->isTrigger);
  EXPECT_FLOAT_EQ(car.transform().position().y, y);
  EXPECT_FALSE(car.rigid->useGravity);
}

TEST_F(TrafficTest, EdgeLaneChangeLatchesUntilTheNextPlacement) {
  Zt_TrafficCar& car = Place(0, 0, 50);
  car.ChangeLines();
  EXPECT_EQ(car.currentLine, 1);
  EXPECT_EQ(car.changingLines, Zt_TrafficCar::ChangingLines::Right);
  // Still latched from the first change, so this call leaves the lane alone.
  car.ChangeLines();
  EXPECT_EQ(car.currentLine, 1);

  // Lane 2 has a neighbour on each side and the first car is 250 m away. Here a change leaves
  // changingLines at Straight, so the car can change again at once.
  Zt_TrafficCar& middle = Place(1, 2, 300);
  std::set<int> seen;
  for (int i = 0; i < 40; ++i) {
    middle.currentLine = 2;
    middle.ChangeLines();
    EXPECT_EQ(middle.changingLines, Zt_TrafficCar::ChangingLines::Straight);
    seen.insert(middle.currentLine);
  }
  EXPECT_EQ(seen, (std::set<int>{1, 3}));

  Place(2, 3, 320);  // a car 20 m away on lane 3 makes it unsafe
  for (int i = 0; i < 20; ++i) {
    middle.currentLine = 2;
    middle.ChangeLines();
    // Only lane 3 is ruled out; moving to lane 1 or staying in lane 2 both pass.
    EXPECT_NE(middle.currentLine, 3);
  }
}

}  // namespace
