// Steps where nothing moves take a shorter way through the sync, and trigger searches keep
// their lists sorted between steps: neither may lose what game code changes or what moves.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "physics/physics_scene.h"

namespace {

using namespace engine;
using namespace physics_test;
using PhysicsStillScene = testing_support::WorldTest;

// A kinematic car standing at the near end of a static trigger zone: no pose in the scene changes,
// so each field written on the zone must be seen by the next step, and so must writing it back.
TEST_F(PhysicsStillScene, AFieldWrittenWhileNothingMovesIsSeenAndSoIsItsUndoing) {
  constexpr int kApart = 9;
  Physics::IgnoreLayerCollision(0, kApart);
  struct Case {
    const char* what;
    void (*change)(BoxCollider& zone);
    void (*undo)(BoxCollider& zone);
  };
  const Case cases[] = {
      {"centre",
       [](BoxCollider& z) {
         z.center = {10, 0, 0};
       },
       [](BoxCollider& z) { z.center = {}; }},
      {"size",
       [](BoxCollider& z) {
         z.size = {1, 1, 0.2f};
       },
       [](BoxCollider& z) {
         z.size = {1, 1, 1};
       }},
      {"layer", [](BoxCollider& z) { z.gameObject().layer = kApart; },
       [](BoxCollider& z) { z.gameObject().layer = 0; }},
      {"trigger", [](BoxCollider& z) { z.isTrigger = false; },
       [](BoxCollider& z) { z.isTrigger = true; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto& zoneObject = Box(std::string("Zone-") + c.what, {0, 0, 0.5f});
    auto& zone = *zoneObject.GetComponent<BoxCollider>();
    zone.isTrigger = true;
    Rigidbody& car = Body("Car", {0, 0, 0}, {0.5f, 0.5f, 0.5f});
    car.isKinematic = true;
    auto& log = car.gameObject().AddComponent<Recorder>();
    Step(engine(), 3);
    ASSERT_EQ(log.Count("trigger-enter"), 1);
    c.change(zone);
    Step(engine(), 2);
    EXPECT_EQ(log.Count("trigger-exit"), 1);
    c.undo(zone);
    Step(engine(), 2);
    EXPECT_EQ(log.Count("trigger-enter"), 2);
    EXPECT_EQ(car.position(), Vector3::zero());
    Destroy(car.gameObject());
    Destroy(zoneObject);
    Step(engine());
  }
}

// Coins join in an order that has nothing to do with where they lie, some while the cars are
// already on their way; cars in three lanes at three speeds overtake one another. Each car
// meets exactly the coins of its lane that it drives over, once each.
TEST_F(PhysicsStillScene, CarsMeetTheCoinsOfTheirLaneWhateverOrderTheyJoinedIn) {
  const float lanes[3] = {-4, 0, 4};
  const float speeds[3] = {10, 16, 22};
  struct Car {
    Rigidbody* body;
    Recorder* log;
  };
  std::vector<Car> cars;
  for (int i = 0; i < 3; ++i) {
    Rigidbody& rb = Body("Car" + std::to_string(i), {lanes[i], 0, -3.0f * i}, {2, 1, 4});
    rb.SetVelocity({0, 0, speeds[i]});
    cars.push_back({&rb, &rb.gameObject().AddComponent<Recorder>()});
  }
  // Coin k lies in lane k % 3 at 7 m steps; they join in a scrambled order, in two batches.
  constexpr int kCoins = 36;
  std::vector<int> order;
  for (int k = 0; k < kCoins; ++k) order.push_back((k * 23) % kCoins);
  auto place = [&](int from, int to) {
    for (int n = from; n < to; ++n) {
      int k = order[static_cast<size_t>(n)];
      auto& coin = Box("Coin" + std::to_string(k), {lanes[k % 3], 0, 10.0f + 7.0f * k}, {1, 1, 1});
      coin.GetComponent<BoxCollider>()->isTrigger = true;
    }
  };
  place(0, kCoins / 2);
  Step(engine(), 50);  // a second: the first coins are passed before the others join
  place(kCoins / 2, kCoins);
  Step(engine(), 550);
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE("car " + std::to_string(i));
    float front = cars[static_cast<size_t>(i)].body->position().z + 2;
    std::vector<std::string> expected, met;
    for (int k = 0; k < kCoins; ++k)
      if (k % 3 == i && 10.0f + 7.0f * k - 0.5f <= front)
        expected.push_back("Coin" + std::to_string(k));
    for (const Recorder::Entry& e : cars[static_cast<size_t>(i)].log->entries)
      if (e.what == "trigger-enter") met.push_back(e.other);
    std::sort(expected.begin(), expected.end());
    std::sort(met.begin(), met.end());
    ASSERT_FALSE(expected.empty());
    EXPECT_EQ(met, expected);
  }
}

}  // namespace
