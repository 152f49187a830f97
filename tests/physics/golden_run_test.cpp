// A fixed scene stepped for a while, every bit of every body hashed: a change to the step that
// is meant to be only faster must leave the constant as it is.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "physics/physics_scene.h"

namespace {

using namespace engine;
using namespace physics_test;
using PhysicsGoldenRun = testing_support::WorldTest;

struct Hash {
  uint64_t h = 1469598103934665603ull;
  void Add(float f) {
    uint32_t bits;
    std::memcpy(&bits, &f, sizeof bits);
    h = (h ^ bits) * 1099511628211ull;
  }
  void Add(Vector3 v) {
    Add(v.x);
    Add(v.y);
    Add(v.z);
  }
};

// Cars held at their height as the endless road holds them (y and tilt frozen, gravity on, so
// their frozen axes see negative zeros): apart at first, then a pair driven into each other;
// a kinematic mover, a trigger strip across their way and a sensor on one car.
TEST_F(PhysicsGoldenRun, AMixedSceneGivesTheSameBitsAsAlways) {
  Recorder& heard = Box("Strip", {0, 0.5f, 40}, {30, 1, 2}).AddComponent<Recorder>();
  heard.GetComponent<BoxCollider>()->isTrigger = true;
  std::vector<Rigidbody*> cars;
  for (int i = 0; i < 10; ++i) {
    float lane = -12.0f + 3.0f * static_cast<float>(i % 9);
    Rigidbody& rb = Body("Car" + std::to_string(i), {lane, 0.8f, 8.0f * i}, {2, 1.5f, 4}, 1000);
    rb.useGravity = true;
    rb.drag = 0.05f;
    rb.angularDrag = 4;
    rb.constraints = FreezePositionY | FreezeRotationX | FreezeRotationZ;
    float side = i == 0 || i == 9 ? 0.0f : (i % 2 ? -1.5f : 1.0f);
    rb.SetVelocity({side, 0, i == 9 ? -20.0f : 6.0f + i});
    cars.push_back(&rb);
  }
  // The last car runs back into the others' lane; the first carries a sensor ahead of it.
  auto& sensor = GameObject::Create("Sensor");
  sensor.transform().SetParent(&cars[0]->transform(), false);
  AddBox(sensor, {2, 1, 10}, {0, 0, 7}, true);
  Recorder& bumped = cars[0]->gameObject().AddComponent<Recorder>();
  Rigidbody& mover = Body("Mover", {20, 0.8f, 0}, {2, 2, 2}, 1);
  mover.isKinematic = true;
  Hash hash;
  for (int step = 0; step < 400; ++step) {
    mover.MovePosition({20 - 0.1f * static_cast<float>(step), 0.8f, 0.2f * step});
    if (step % 50 == 25) cars[3]->AddTorque({0, 2000, 0}, ForceMode::Impulse);
    Step(engine());
    for (Rigidbody* rb : cars) {
      hash.Add(rb->position());
      Quaternion q = rb->rotation();
      hash.Add(Vector3{q.x, q.y, q.z});
      hash.Add(q.w);
      hash.Add(rb->velocity());
      hash.Add(rb->angularVelocity());
    }
    hash.Add(mover.position());
  }
  hash.Add(static_cast<float>(heard.entries.size()));
  hash.Add(static_cast<float>(bumped.entries.size()));
  EXPECT_GT(heard.Count("trigger-enter"), 0) << "the strip is crossed";
  EXPECT_GT(bumped.Count("enter"), 0) << "the car running back meets the first";
  EXPECT_EQ(hash.h, 10826031780781961823ull);
}

}  // namespace
