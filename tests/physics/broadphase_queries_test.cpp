// World queries find their colliders through the broadphase; they must answer exactly as
// asking every collider on its own would, whatever moved, joined or left since the last step.
#include <gtest/gtest.h>

#include <random>

#include "physics/physics_scene.h"
#include "platform/physics_geometry.h"

namespace {

using namespace engine;
using namespace physics_test;
using BroadphaseQueries = testing_support::WorldTest;

// Borrowed pointers into the world, in creation order: statics[i] is the box named "S" plus i, so
// a test can tell from the index alone how Build set that box up.
struct Scene {
  std::vector<GameObject*> statics;
  std::vector<Rigidbody*> bodies;
};

// Each value comes from the generator the caller passes in, so one seed fixes the whole run, and
// an extra draw anywhere shifts everything drawn after it.
float Uniform(std::mt19937& rng, float lo, float hi) {
  return std::uniform_real_distribution<float>(lo, hi)(rng);
}

Quaternion AnyRotation(std::mt19937& rng) {
  return Quaternion::Euler(Uniform(rng, -180, 180), Uniform(rng, -180, 180),
                           Uniform(rng, -180, 180));
}

// Boxes of every kind a scene holds: static, rotated and scaled, some triggers, some on other
// layers, some nested under a moved parent, and bodies of one or two parts.
Scene Build(std::mt19937& rng) {
  Scene s;
  auto& holder = GameObject::Create("Holder");
  holder.transform().SetPosition({3, 1, -2});
  holder.transform().SetRotation(Quaternion::Euler(0, 30, 0));
  // Uneven scale together with the turn means a child's world box differs from its own size and
  // pose, so a query has to go through the parent's transform.
  holder.transform().SetLocalScale({1.5f, 1, 0.5f});
  // The divisors share no factor, so the traits mix: box 21 is both rotated and a trigger, box 34
  // is only parented, and box 0 gets every trait.
  for (int i = 0; i < 300; ++i) {
    Vector3 at{Uniform(rng, -60, 60), Uniform(rng, -10, 10), Uniform(rng, -60, 60)};
    auto& go = Box("S" + std::to_string(i), at,
                   {Uniform(rng, 0.2f, 8), Uniform(rng, 0.2f, 3), Uniform(rng, 0.2f, 8)});
    if (i % 3 == 0) go.transform().SetRotation(AnyRotation(rng));
    if (i % 7 == 0) go.GetComponent<BoxCollider>()->isTrigger = true;
    if (i % 11 == 0) go.layer = 8;
    // Runs after the layer 8 line and wins where both apply: boxes 0, 143 and 286 end up on layer
    // 2.
    if (i % 13 == 0) go.layer = 2;
    if (i % 17 == 0) go.transform().SetParent(&holder.transform());
    s.statics.push_back(&go);
  }
  for (int i = 0; i < 12; ++i) {
    Rigidbody& rb =
        Body("B" + std::to_string(i),
             {Uniform(rng, -40, 40), Uniform(rng, -5, 5), Uniform(rng, -40, 40)}, {2, 1, 4});
    rb.transform().SetRotation(AnyRotation(rng));
    // Six of the twelve bodies get a second box, and for bodies 0, 4 and 8 that box is a trigger.
    // It spans 0.8 to 1.6 above the body's centre, clear of the main box's top at 0.5, so one ray
    // can meet a body twice.
    if (i % 2 == 0) {
      auto& part = GameObject::Create("P" + std::to_string(i));
      part.transform().SetParent(&rb.transform(), false);
      part.transform().SetLocalPosition({0, 1.2f, 2.5f});
      AddBox(part, {1.5f, 0.8f, 1.5f}, {}, i % 4 == 0);
    }
    s.bodies.push_back(&rb);
  }
  return s;
}

// The answer of every collider asked on its own, nearest first (ties in joining order).
std::vector<RaycastHit> EveryCollider(Vector3 origin, Vector3 dir, float maxDistance, int mask,
                                      bool triggers) {
  std::vector<RaycastHit> hits;
  for (BoxCollider* c : FindObjectsOfType<BoxCollider>()) {
    if (!c->enabled()) continue;
    int layer = c->gameObject().layer;
    // Bit test by layer: with mask 1 << 2 | 1 << 8 = 260, layer 8 gives 260 >> 8 = 1 and stays,
    // while layer 0 gives an even number and is skipped.
    if (!((mask >> layer) & 1) || (c->isTrigger && !triggers)) continue;
    RaycastHit h;
    if (c->Raycast({origin, dir}, h, maxDistance)) hits.push_back(h);
  }
  // A plain sort could swap hits at equal distance, and the hit-by-hit comparison with RaycastAll
  // would then fail on order alone.
  std::stable_sort(hits.begin(), hits.end(), [](const RaycastHit& a, const RaycastHit& b) {
    return a.distance < b.distance;
  });
  return hits;
}

void ExpectSameAnswers(std::mt19937& rng, int rays) {
  // Holds the trigger choice twice, as the enum the physics call takes and as the flag
  // EveryCollider takes; the two must agree in every row.
  struct Filter {
    int mask;
    QueryTriggerInteraction q;
    bool triggers;
  };
  const Filter filters[] = {{-1, QueryTriggerInteraction::Collide, true},
                            {-1, QueryTriggerInteraction::Ignore, false},
                            {~(1 << 8), QueryTriggerInteraction::Ignore, false},
                            {1 << 2 | 1 << 8, QueryTriggerInteraction::Collide, true}};
  // The filter and the unlimited range both follow i % 4, so unlimited rays go with the first
  // filter only. Downward rays follow i % 5 and so meet all four filters within 20 rays.
  for (int i = 0; i < rays; ++i) {
    Vector3 origin{Uniform(rng, -70, 70), Uniform(rng, -15, 15), Uniform(rng, -70, 70)};
    // Not normalised: the length runs from near 0 to about 1.73, so both sides must treat a
    // direction's length alike.
    Vector3 dir = Vector3{Uniform(rng, -1, 1), Uniform(rng, -1, 1), Uniform(rng, -1, 1)};
    if (i % 5 == 0) dir = {0, -1, 0};  // as wheels cast
    float maxDistance = i % 4 == 0 ? Mathf::Infinity : Uniform(rng, 0.5f, 80);
    const Filter& f = filters[i % 4];
    // The physics call gets -1 as it is, but EveryCollider reads plain bits and would let every
    // layer through, so here -1 is turned into the default layers first.
    int mask = f.mask == -1 ? Physics::DefaultRaycastLayers : f.mask;
    auto expected = EveryCollider(origin, dir, maxDistance, mask, f.triggers);
    auto all = Physics::RaycastAll(origin, dir, maxDistance, f.mask, f.q);
    // Stops before the loop could index past the end of expected. It leaves this helper only; the
    // calling test goes on to its next check.
    ASSERT_EQ(all.size(), expected.size()) << "ray " << i;
    for (size_t k = 0; k < all.size(); ++k) {
      EXPECT_EQ(all[k].collider, expected[k].collider) << "ray " << i << " hit " << k;
      // Exact equality, not a tolerance: a query that computes the distance with differently
      // ordered float arithmetic can fail here.
      EXPECT_EQ(all[k].distance, expected[k].distance);
    }
    RaycastHit nearest;
    bool hit = Physics::Raycast(origin, dir, nearest, maxDistance, f.mask, f.q);
    // Once this holds, a hit guarantees that expected[0] exists for the checks below.
    ASSERT_EQ(hit, !expected.empty()) << "ray " << i;
    if (hit) {
      EXPECT_EQ(nearest.collider, expected[0].collider) << "ray " << i;
      EXPECT_EQ(nearest.rigidbody, expected[0].rigidbody);
      EXPECT_EQ(nearest.point, expected[0].point);
    }
  }
}

void ExpectSameOverlaps(std::mt19937& rng, int boxes) {
  for (int i = 0; i < boxes; ++i) {
    Vector3 center{Uniform(rng, -60, 60), Uniform(rng, -10, 10), Uniform(rng, -60, 60)};
    Vector3 half{Uniform(rng, 0.1f, 6), Uniform(rng, 0.1f, 3), Uniform(rng, 0.1f, 6)};
    Quaternion turn = AnyRotation(rng);
    auto query = physics_detail::Obb::Make(center, turn, half);
    std::vector<Collider*> expected;
    // No filter on layer or trigger, unlike the ray check: OverlapBox with its default arguments
    // has to report triggers and colliders on every layer too.
    for (BoxCollider* c : FindObjectsOfType<BoxCollider>()) {
      auto box = physics_detail::WorldBox(c->transform(), c->center, c->size);
      if (query.aabb().Intersects(box.aabb()) && physics_detail::ObbOverlap(query, box))
        expected.push_back(c);
    }
    // Compares whole vectors, so the order counts: OverlapBox must list colliders in the order
    // FindObjectsOfType does.
    EXPECT_EQ(Physics::OverlapBox(center, half, turn), expected) << "box " << i;
  }
}

TEST_F(BroadphaseQueries, AgreeWithEveryColliderAskedAlone) {
  std::mt19937 rng(7);
  Scene s = Build(rng);
  // Before any step: the world has never been built.
  ExpectSameAnswers(rng, 400);
  ExpectSameOverlaps(rng, 100);
  Step(engine(), 3);
  ExpectSameAnswers(rng, 400);
  // Moved, turned and carried by a parent since the last step: queries see them at once.
  for (int i = 0; i < 40; ++i) {
    // 37 and 300 share no factor, so the 40 picks are 40 different boxes: 0, 37, 74 and so on,
    // wrapping to 33 at i = 9.
    GameObject& go = *s.statics[(i * 37) % s.statics.size()];
    go.transform().SetPosition(
        {Uniform(rng, -60, 60), Uniform(rng, -10, 10), Uniform(rng, -60, 60)});
    if (i % 2) go.transform().SetRotation(AnyRotation(rng));
  }
  // Moves the 18 boxes parented to it without writing to their own transforms, so a check of each
  // box's local pose alone would miss the change.
  GameObject::Find("Holder")->transform().SetPosition({-20, 0, 15});
  ExpectSameAnswers(rng, 400);
  ExpectSameOverlaps(rng, 100);
  // Hidden, new, turned into triggers or solids and moved to other layers.
  for (int i = 0; i < 10; ++i) s.statics[i * 5 + 1]->SetActive(false);
  for (int i = 0; i < 20; ++i)
    Box("N" + std::to_string(i), {Uniform(rng, -60, 60), 0, Uniform(rng, -60, 60)}, {3, 3, 3});
  for (Rigidbody* rb : s.bodies)
    rb->transform().SetPosition(
        {Uniform(rng, -40, 40), Uniform(rng, -5, 5), Uniform(rng, -40, 40)});
  // Box 2 was solid, box 7 a trigger and box 4 on neither special layer, so each line is a real
  // change. None of them is among the boxes just hidden, whose indices are 1, 6, 11 up to 46.
  s.statics[2]->GetComponent<BoxCollider>()->isTrigger = true;
  s.statics[7]->GetComponent<BoxCollider>()->isTrigger = false;
  s.statics[4]->layer = 8;
  ExpectSameAnswers(rng, 400);
  ExpectSameOverlaps(rng, 100);
  // Bodies where the step left them.
  for (Rigidbody* rb : s.bodies) rb->SetVelocity({Uniform(rng, -20, 20), 0, Uniform(rng, -20, 20)});
  // Here the new poses come from the simulation, not from transform writes by the test.
  Step(engine(), 5);
  ExpectSameAnswers(rng, 400);
  ExpectSameOverlaps(rng, 100);
}

TEST_F(BroadphaseQueries, AMovedGroundIsFoundWhereItNowIs) {
  auto& ground = Box("Ground", {0, -0.5f, 0}, {20, 1, 20});
  // Puts the ground into the world at its first place, so the queries after the move would show a
  // stale entry.
  Step(engine());
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast({0, 5, 0}, {0, -1, 0}, hit, 10));
  ground.transform().SetPosition({100, -0.5f, 0});
  EXPECT_FALSE(Physics::Raycast({0, 5, 0}, {0, -1, 0}, hit, 10));
  ASSERT_TRUE(Physics::Raycast({100, 5, 0}, {0, -1, 0}, hit, 10));
  EXPECT_EQ(hit.collider->gameObject().name, "Ground");
  // The ray starts at y 5 and the ground's top is at -0.5 + 0.5 = 0.
  EXPECT_NEAR(hit.distance, 5, 1e-4f);
  ground.SetActive(false);
  EXPECT_FALSE(Physics::Raycast({100, 5, 0}, {0, -1, 0}, hit, 10));
}

// A box two levels under the object that moves is found where its parents take it, also after
// it moved under another one, and its old parents no longer take it along.
TEST_F(BroadphaseQueries, ABoxFollowsWhicheverParentsItHasNow) {
  auto& first = GameObject::Create("First");
  auto& middle = GameObject::Create("Middle");
  middle.transform().SetParent(&first.transform(), false);
  auto& second = GameObject::Create("Second");
  second.transform().SetPosition({50, 0, 0});
  auto& box = GameObject::Create("Box");
  box.transform().SetParent(&middle.transform(), false);
  AddBox(box, {1, 1, 1});
  // The ray runs down at z 0, so it meets the 1 m box only within half a metre of x. No step is
  // run in this test: each query has to notice the changes by itself.
  auto found = [](float x) {
    RaycastHit hit;
    return Physics::Raycast({x, 5, 0}, {0, -1, 0}, hit, 10);
  };
  EXPECT_TRUE(found(0));
  first.transform().SetPosition({20, 0, 0});
  EXPECT_FALSE(found(0));
  EXPECT_TRUE(found(20));
  box.transform().SetParent(&second.transform(), false);
  EXPECT_TRUE(found(50));
  second.transform().SetPosition({70, 0, 0});
  EXPECT_TRUE(found(70));
  // Were the box still carried by First, it would now sit at z 20 and the ray at x 70 would miss
  // it.
  first.transform().SetPosition({70, 0, 20});
  EXPECT_TRUE(found(70));
  // Back under the first chain.
  box.transform().SetParent(&middle.transform(), false);
  first.transform().SetPosition({-30, 0, 0});
  EXPECT_TRUE(found(-30));
  // The same check the other way round: a box still tied to Second would turn up at x 0.
  second.transform().SetPosition({0, 0, 0});
  EXPECT_FALSE(found(0));
  EXPECT_TRUE(found(-30));
}

TEST_F(BroadphaseQueries, ARayCanPassByOneBody) {
  // Heights along the ray: ground top 0, car 0.5 to 1.5, roof 1.55 to 2.05, other body 4.5 to 5.5.
  // A start at y 3 is below the other body, a start at y 8 above it.
  Rigidbody& car = Body("Car", {0, 1, 0}, {2, 1, 4});
  auto& roof = GameObject::Create("Roof");
  roof.transform().SetParent(&car.transform(), false);
  roof.transform().SetLocalPosition({0, 0.8f, 0});
  AddBox(roof, {1.5f, 0.5f, 2});
  Rigidbody& other = Body("Other", {0, 5, 0}, {2, 1, 4});
  Box("Ground", {0, -0.5f, 0}, {50, 1, 50});
  RaycastHit hit;
  // Down from above both bodies: past the one ignored, onto the ground; the other still counts.
  ASSERT_TRUE(Physics::Raycast({0, 3, 0}, {0, -1, 0}, hit, 10, -1,
                               QueryTriggerInteraction::Ignore, &car));
  // Passing by the car has to cover the roof as well, a child object's collider that belongs to
  // the same body.
  EXPECT_EQ(hit.collider->gameObject().name, "Ground");
  ASSERT_TRUE(Physics::Raycast({0, 8, 0}, {0, -1, 0}, hit, 10, -1,
                               QueryTriggerInteraction::Ignore, &car));
  EXPECT_EQ(hit.rigidbody, &other);
  ASSERT_TRUE(Physics::Raycast({0, 3, 0}, {0, -1, 0}, hit, 10));
  EXPECT_EQ(hit.collider->gameObject().name, "Roof");
}

}  // namespace
