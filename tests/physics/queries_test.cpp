#include <gtest/gtest.h>

#include "physics/physics_scene.h"

namespace {

using namespace engine;
using namespace physics_test;
using PhysicsQueries = testing_support::WorldTest;

TEST_F(PhysicsQueries, ColliderRaycastHitsOnlyThatCollider) {
  auto& hull = Box("Hull", {0, 0, 0}, {2, 1, 4});
  auto& other = Box("Other", {0, -3, 0}, {10, 1, 10});
  auto* box = hull.GetComponent<BoxCollider>();
  RaycastHit hit;
  // From below, upwards: the other box is in the way, but only the hull is asked.
  ASSERT_TRUE(box->Raycast({{0.5f, -10, 1}, {0, 1, 0}}, hit, 20));
  EXPECT_EQ(hit.collider, box);
  EXPECT_NEAR(hit.distance, 9.5f, 1e-4f);
  EXPECT_EQ(hit.point, Vector3(0.5f, -0.5f, 1));
  EXPECT_EQ(hit.normal, Vector3(0, -1, 0));
  EXPECT_EQ(hit.transform, &hull.transform());
  // Too short, pointing away, passing beside, or starting inside: no hit.
  EXPECT_FALSE(box->Raycast({{0.5f, -10, 1}, {0, 1, 0}}, hit, 9));
  EXPECT_FALSE(box->Raycast({{0.5f, -10, 1}, {0, -1, 0}}, hit, 20));
  EXPECT_FALSE(box->Raycast({{3, -10, 0}, {0, 1, 0}}, hit, 20));
  EXPECT_FALSE(box->Raycast({{0, 0, 0}, {0, 1, 0}}, hit, 20));
  // The other collider answers for itself.
  ASSERT_TRUE(other.GetComponent<BoxCollider>()->Raycast({{0.5f, -10, 1}, {0, 1, 0}}, hit, 20));
  EXPECT_NEAR(hit.distance, 6.5f, 1e-4f);
  // Rotated and scaled boxes are cast against as they stand.
  hull.transform().SetRotation(Quaternion::Euler(0, 90, 0));
  hull.transform().SetLocalScale({2, 1, 1});
  ASSERT_TRUE(box->Raycast({{-10, 0, 0}, {1, 0, 0}}, hit, 20));
  EXPECT_NEAR(hit.distance, 8, 1e-4f);  // 4 m deep along x after the turn
  EXPECT_NEAR(hit.normal.x, -1, 1e-5f);
}

TEST_F(PhysicsQueries, WorldRaycastTakesTheNearestAllowedHit) {
  LayerMask::SetLayerName(8, "Traffic");
  auto& near = Box("Near", {0, 0, 5});
  auto& far = Box("Far", {0, 0, 10});
  auto& sensor = Box("Sensor", {0, 0, 2});
  sensor.GetComponent<BoxCollider>()->isTrigger = true;
  near.layer = 8;
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
  EXPECT_EQ(hit.collider->gameObject().name, "Sensor");  // triggers count unless told otherwise
  ASSERT_TRUE(
      Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit, 100, -1, QueryTriggerInteraction::Ignore));
  EXPECT_EQ(hit.collider->gameObject().name, "Near");
  EXPECT_NEAR(hit.distance, 4.5f, 1e-4f);
  ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit, 100, ~LayerMask::GetMask({"Traffic"}),
                               QueryTriggerInteraction::Ignore));
  EXPECT_EQ(hit.collider->gameObject().name, "Far");
  EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, 3, -1, QueryTriggerInteraction::Ignore));
  Physics::SetQueriesHitTriggers(false);
  ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
  EXPECT_EQ(hit.collider->gameObject().name, "Near");
  // "Ignore Raycast" is left out of default casts, and inactive objects of every cast.
  near.layer = 2;
  ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
  EXPECT_EQ(hit.collider->gameObject().name, "Far");
  far.SetActive(false);
  EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
  EXPECT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit, 100, 1 << 2));
  auto all = Physics::RaycastAll({0, 0, -5}, {0, 0, 1}, 100, (1 << 0) | (1 << 2),
                                 QueryTriggerInteraction::Collide);
  ASSERT_EQ(all.size(), 2u);
  EXPECT_EQ(all[0].collider->gameObject().name, "Sensor");
  EXPECT_EQ(all[1].collider->gameObject().name, "Near");
}

TEST_F(PhysicsQueries, HitsOnBodyPartsNameTheBody) {
  Rigidbody& car = Body("Car", {0, 0, 0});
  auto& part = GameObject::Create("Bumper");
  part.transform().SetParent(&car.transform());
  part.transform().SetLocalPosition({0, 0, 1});
  AddBox(part, {1, 1, 0.2f});
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast({0, 0, 10}, {0, 0, -1}, hit));
  EXPECT_EQ(hit.collider, part.GetComponent<BoxCollider>());
  EXPECT_EQ(hit.rigidbody, &car);
  EXPECT_EQ(hit.transform, &car.transform());
  EXPECT_EQ(part.GetComponent<BoxCollider>()->attachedRigidbody(), &car);
}

TEST_F(PhysicsQueries, OverlapBoxAndBounds) {
  auto& a = Box("A", {0, 0, 0}, {2, 2, 2});
  auto& b = Box("B", {5, 0, 0}, {2, 2, 2});
  b.transform().SetRotation(Quaternion::Euler(0, 45, 0));
  Bounds bb = b.GetComponent<BoxCollider>()->bounds();
  EXPECT_NEAR(bb.extents.x, std::sqrt(2.0f), 1e-4f);
  EXPECT_NEAR(bb.extents.y, 1, 1e-4f);
  a.layer = 2;  // box queries take every layer unless masked
  auto hits = Physics::OverlapBox({2.5f, 0, 0}, {1.6f, 0.5f, 0.5f});
  ASSERT_EQ(hits.size(), 2u);
  EXPECT_EQ(hits[0], a.GetComponent<BoxCollider>());
  EXPECT_EQ(Physics::OverlapBox({2.5f, 0, 0}, {1.6f, 0.5f, 0.5f}, Quaternion::identity(), 1).size(), 1u);
  hits = Physics::OverlapBox({2.5f, 0, 0}, {1.4f, 0.5f, 0.5f});
  ASSERT_EQ(hits.size(), 1u);
  EXPECT_EQ(hits[0], b.GetComponent<BoxCollider>());  // only B's corner reaches in
  // A corner region the rotated box's bounds cover but the box does not.
  EXPECT_TRUE(bb.Contains({5 + 1.3f, 0, 1.3f}));
  EXPECT_TRUE(Physics::OverlapBox({5 + 1.3f, 0, 1.3f}, {0.05f, 0.05f, 0.05f}).empty());
}

TEST_F(PhysicsQueries, LayerNamesAndTheCollisionMatrix) {
  EXPECT_EQ(LayerMask::NameToLayer("Default"), 0);
  EXPECT_EQ(LayerMask::NameToLayer("Ignore Raycast"), 2);
  EXPECT_EQ(LayerMask::NameToLayer("UI"), 5);
  EXPECT_EQ(LayerMask::NameToLayer("Traffic"), -1);
  LayerMask::SetLayerName(9, "Traffic");
  LayerMask::SetLayerName(10, "TrafficCarVolume");
  EXPECT_EQ(LayerMask::LayerToName(9), "Traffic");
  EXPECT_EQ(LayerMask::GetMask({"Traffic", "TrafficCarVolume", "Nope"}), (1 << 9) | (1 << 10));

  // Two bodies on layers told to ignore each other pass through; a trigger on an ignored layer
  // stays quiet.
  Physics::IgnoreLayerCollision(9, 10);
  EXPECT_TRUE(Physics::GetIgnoreLayerCollision(10, 9));
  EXPECT_FALSE(Physics::GetIgnoreLayerCollision(9, 9));
  Rigidbody& a = Body("A", {0, 0, 0});
  Rigidbody& b = Body("B", {0, 0, 3});
  a.gameObject().layer = 9;
  b.gameObject().layer = 10;
  auto& log = a.gameObject().AddComponent<Recorder>();
  a.SetVelocity({0, 0, 5});
  Step(engine(), 60);
  EXPECT_GT(a.position().z, 5.5f);
  EXPECT_EQ(log.Count("enter"), 0);
  // Allowed again at run time: they meet.
  Physics::IgnoreLayerCollision(9, 10, false);
  a.transform().SetPosition({0, 0, 0});
  b.transform().SetPosition({0, 0, 3});
  a.SetVelocity({0, 0, 5});
  Step(engine(), 40);
  EXPECT_EQ(log.Count("enter"), 1);
  EXPECT_GT(b.velocity().z, 1.0f);
  // A pair of colliders can be kept apart on its own.
  Physics::IgnoreCollision(*a.GetComponent<BoxCollider>(), *b.GetComponent<BoxCollider>());
  a.transform().SetPosition({0, 0, 0});
  b.transform().SetPosition({0, 0, 3});
  b.SetVelocity({});
  a.SetVelocity({0, 0, 5});
  Step(engine(), 60);
  EXPECT_GT(a.position().z, 5.5f);
}

}  // namespace
