// A transform keeps its world position between reads: every change above it must reach it.
#include <gtest/gtest.h>

#include <functional>

#include "platform/engine.h"
#include "support/world.h"

namespace {

using namespace engine;

// grand → parent → child, plus a spare root to move things under; every position is read
// once so each transform holds a kept one before the change.
struct Chain {
  testing_support::TempDir dir;
  // Members are built in order and destroyed in reverse, so the directory exists before the engine
  // and outlasts it, and the engine is there before the objects below are created.
  Engine engine;
  GameObject& grand = GameObject::Create("grand");
  GameObject& parent = GameObject::Create("parent");
  GameObject& child = GameObject::Create("child");
  GameObject& spare = GameObject::Create("spare");

  Chain() {
    grand.transform().SetLocalPosition({10, 0, 0});
    // The quarter turn here and the parent's scale of 2 make the child's position depend on
    // rotation and scale as well as on plain offsets.
    grand.transform().SetLocalRotation(Quaternion::Euler(0, 90, 0));
    parent.transform().SetParent(&grand.transform(), false);
    parent.transform().SetLocalPosition({0, 0, 2});
    parent.transform().SetLocalScale({2, 2, 2});
    child.transform().SetParent(&parent.transform(), false);
    child.transform().SetLocalPosition({1, 0, 1});
    spare.transform().SetLocalPosition({0, 5, 0});
    spare.transform().SetLocalRotation(Quaternion::Euler(0, 0, 90));
    for (GameObject* g : {&grand, &parent, &child, &spare}) g->transform().position();
  }
};

// What walking the parents gives, worked out afresh.
Vector3 Walked(const Transform& t) {
  // A root has no parent to apply, so its local position is already its world position.
  return t.parent() ? t.parent()->TransformPoint(t.localPosition()) : t.localPosition();
}

void ExpectSame(Vector3 got, Vector3 want) {
  // Compared exactly, with no tolerance, so a kept position must equal the fresh result and not
  // merely come close.
  EXPECT_EQ(got.x, want.x);
  EXPECT_EQ(got.y, want.y);
  EXPECT_EQ(got.z, want.z);
}

TEST(WorldPosition, FollowsEveryChangeAboveIt) {
  struct Case {
    const char* change;
    std::function<void(Chain&)> apply;
  };
  const Case cases[] = {
      {"grandparent moves",
       [](Chain& c) {
         c.grand.transform().SetLocalPosition({-3, 1, 4});
       }},
      {"grandparent turns",
       [](Chain& c) { c.grand.transform().SetLocalRotation(Quaternion::Euler(0, -45, 0)); }},
      {"grandparent moves twice, the parent read between",
       [](Chain& c) {
         c.grand.transform().Translate({0, 0, 3});
         // This read brings the parent up to date while the child has not been read since the
         // first move. The second move must still reach both.
         c.parent.transform().position();
         c.grand.transform().Translate({0, 0, 3});
       }},
      {"parent scales",
       [](Chain& c) {
         // The child's offset of (1, 0, 1) was scaled to (2, 0, 2) and now becomes (1, 0, 0.5)
         // before rotation. The y factor has no effect on it because its y is 0.
         c.parent.transform().SetLocalScale({1, 3, 0.5f});
       }},
      {"child moves",
       [](Chain& c) {
         // Sets a world position, so the local one must be worked back through the parent. The
         // comparison with the walk checks that the two agree.
         c.child.transform().SetPosition({7, 7, 7});
       }},
      {"child moves under the spare, keeping its local pose",
       [](Chain& c) { c.child.transform().SetParent(&c.spare.transform(), false); }},
      {"parent moves under the spare",
       [](Chain& c) { c.parent.transform().SetParent(&c.spare.transform(), false); }},
      {"child leaves for the root",
       [](Chain& c) { c.child.transform().SetParent(nullptr, false); }},
      {"the new parent moves after the child joined it",
       [](Chain& c) {
         c.child.transform().SetParent(&c.spare.transform(), false);
         // Makes the child keep a position under its new parent, so the move that follows has
         // something to outdate.
         c.child.transform().position();
         c.spare.transform().SetLocalPosition({-8, 0, 0});
       }},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.change);
    // Every case gets its own engine and objects, so one change cannot carry over into the next.
    Chain c;
    Vector3 before = c.child.transform().position();
    k.apply(c);
    for (GameObject* g : {&c.grand, &c.parent, &c.child})
      ExpectSame(g->transform().position(), Walked(g->transform()));
    // Guards against an empty case: if the change left the child where it was, an outdated
    // position would match the walk too.
    EXPECT_FALSE(c.child.transform().position() == before);
  }
}

}  // namespace
