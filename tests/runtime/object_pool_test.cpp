/*
 * Drives object pools through spawning, despawning and scene changes, and checks which instance
 * comes back and when its callbacks run. The fixture's Road scene builds a pool named Effects with
 * two templates, and the tests reach pools by name. A spawn takes an idle instance, or builds one
 * when none is left, then places and activates it. A despawn deactivates the instance and puts it
 * back under the pool's object, so Awake runs once per instance while OnEnable and OnDisable run
 * on each round.
 */
#include "platform/object_pool.h"

#include <gtest/gtest.h>

#include "platform/render.h"
#include "support/world.h"

using namespace engine;

namespace {

// Counts its lifecycle calls, so tests can see when a pooled instance wakes.
struct Fx : Behaviour {
  // Shared by all instances and tests, so the fixture sets them back to zero.
  static inline int awakes = 0, enables = 0, disables = 0;
  void Awake() override { ++awakes; }
  void OnEnable() override { ++enables; }
  void OnDisable() override { ++disables; }
};

Prefab Explosion() {
  return {"Explosion", [](GameObject& root) {
            root.AddComponent<Fx>();
            auto& ps = root.AddComponent<ParticleSystem>();
            // One burst that does not loop lets the effect run out, which the replay test waits
            // for.
            ps.loop = false;
            ps.burst = 5;
          }};
}
Prefab Sparks() {
  return {"Sparks", [](GameObject& root) { root.AddComponent<Fx>(); }};
}

class ObjectPoolTest : public testing_support::WorldTest {
 protected:
  ObjectPoolTest() {
    Fx::awakes = Fx::enables = Fx::disables = 0;
    engine().catalogue().Add("Road", [] {
      auto& pool = GameObject::Create("FxRoot").AddComponent<PoolSettings>();
      pool.poolName = "Effects";
      // Two instances are built ahead and 0 means no automatic return; Sparks below starts with
      // none and returns after 1.5 s.
      pool.templates.push_back({Explosion(), 2, 0.0f});
      pool.Add(Sparks(), 0, 1.5f);
    });
    engine().catalogue().Add("Empty", [] {});
    engine().StartScene("Road");
  }
  // Looks the pool up by name on each call, so it follows scene changes instead of keeping an old
  // pool.
  ObjectPool Effects() { return ObjectPool::Get("Effects"); }
};

TEST_F(ObjectPoolTest, PreloadedInstancesWaitInactiveAndAreRecycled) {
  PoolSettings* pool = Effects().settings();
  ASSERT_NE(pool, nullptr);
  EXPECT_EQ(pool->CountIdle("Explosion"), 2);
  EXPECT_EQ(pool->transform().childCount(), 2);
  EXPECT_EQ(Fx::awakes, 0);  // idle instances have not woken

  GameObject* a = Effects().Spawn(Explosion(), {1, 2, 3}, Quaternion::Euler(0, 90, 0));
  ASSERT_NE(a, nullptr);
  EXPECT_TRUE(a->activeInHierarchy());
  EXPECT_EQ(a->transform().position(), Vector3(1, 2, 3));
  EXPECT_EQ(a->transform().rotation(), Quaternion::Euler(0, 90, 0));
  EXPECT_EQ(Fx::awakes, 1);
  EXPECT_EQ(Fx::enables, 1);

  GameObject* b = Effects().Spawn("Explosion", {0, 0, 0});
  GameObject* c = Effects().Spawn("Explosion", {0, 0, 0});  // the pool was empty: a new one
  EXPECT_NE(a, b);
  EXPECT_NE(b, c);
  EXPECT_EQ(pool->CountSpawned("Explosion"), 3);
  EXPECT_EQ(pool->CountIdle("Explosion"), 0);

  EXPECT_TRUE(Effects().Despawn(b));
  EXPECT_FALSE(b->activeSelf());
  EXPECT_EQ(Fx::disables, 1);
  EXPECT_EQ(&b->transform().parent()->gameObject(), &pool->gameObject());
  GameObject* again = Effects().Spawn("Explosion", {5, 0, 0});
  EXPECT_EQ(again, b);       // the same object came back
  EXPECT_EQ(Fx::awakes, 3);  // a, b and c woke once each; b did not wake again
  // Three first spawns plus the reuse of b make four.
  EXPECT_EQ(Fx::enables, 4);
  EXPECT_EQ(pool->CountTotal("Explosion"), 3);
}

TEST_F(ObjectPoolTest, SpawnedEffectsReplayTheirParticles) {
  GameObject* a = Effects().Spawn(Explosion(), {0, 0, 0});
  auto* ps = a->GetComponent<ParticleSystem>();
  EXPECT_TRUE(ps->isPlaying());
  Frames(180);
  EXPECT_FALSE(ps->IsAlive());
  Effects().Despawn(a);
  // The other preloaded instance is idle too, so getting a back means the last one returned is the
  // first reused.
  GameObject* again = Effects().Spawn(Explosion(), {0, 0, 0});
  ASSERT_EQ(again, a);
  EXPECT_TRUE(ps->isPlaying());
  EXPECT_EQ(ps->particles().size(), 5u);
}

TEST_F(ObjectPoolTest, DelayedAndAutomaticDespawns) {
  GameObject* e = Effects().Spawn(Explosion(), {0, 0, 0});
  Effects().Despawn(e, 0.5f);
  GameObject* s = Effects().Spawn(Sparks(), {0, 0, 0});  // goes back by itself after 1.5 s
  // Checks fall at 0.4 s, 0.6 s and 1.6 s, on either side of e's 0.5 s and after s's 1.5 s.
  Seconds(0.4);
  EXPECT_TRUE(e->activeSelf());
  Seconds(0.2);
  EXPECT_FALSE(e->activeSelf());
  EXPECT_TRUE(s->activeSelf());
  Seconds(1.0);
  EXPECT_FALSE(s->activeSelf());
  EXPECT_EQ(Effects().settings()->CountIdle("Sparks"), 1);
}

TEST_F(ObjectPoolTest, UnknownNamesLogAnErrorAndSpawnNothing) {
  // An unknown pool name still yields a handle, whose Spawn returns null.
  EXPECT_EQ(ObjectPool::Get("Smoke").Spawn("Explosion"), nullptr);
  EXPECT_TRUE(log_.Contains("ObjectPool: no pool named 'Smoke'", LogLevel::Error));
  EXPECT_EQ(Effects().Spawn("Confetti"), nullptr);
  EXPECT_TRUE(log_.Contains("ObjectPool Effects: no template named 'Confetti'", LogLevel::Error));

  GameObject& stranger = GameObject::Create("Stranger");
  EXPECT_FALSE(Effects().Despawn(&stranger));
  EXPECT_TRUE(log_.Contains("ObjectPool Effects: Stranger is not a spawned instance of this pool",
                            LogLevel::Error));
  EXPECT_TRUE(stranger.activeSelf());
  GameObject* e = Effects().Spawn(Explosion());
  Effects().Despawn(e);
  EXPECT_FALSE(Effects().Despawn(e));  // twice: the second is refused
}

TEST_F(ObjectPoolTest, AnInstanceTheGameDestroyedIsReplaced) {
  GameObject* a = Effects().Spawn(Explosion());
  Destroy(a);
  Frames(1);
  // Of the two preloaded instances one is left. The first spawn below takes it and the second has
  // to build a new one.
  EXPECT_EQ(Effects().settings()->CountTotal("Explosion"), 1);
  EXPECT_NE(Effects().Spawn(Explosion()), nullptr);
  EXPECT_NE(Effects().Spawn(Explosion()), nullptr);
  EXPECT_EQ(Effects().settings()->CountSpawned("Explosion"), 2);
}

TEST_F(ObjectPoolTest, SceneLoadsEmptyPoolsUnlessKept) {
  Effects().Spawn(Explosion());
  engine().LoadScene("Empty");
  Frames(1);
  EXPECT_FALSE(ObjectPool::Exists("Effects"));
  EXPECT_EQ(Effects().Spawn(Explosion()), nullptr);

  engine().LoadScene("Road");
  Frames(1);
  ASSERT_TRUE(ObjectPool::Exists("Effects"));
  PoolSettings* kept = Effects().settings();
  // Keeping the pool's object makes it outlive the load, so the builder of Road meets a pool of
  // the same name.
  DontDestroyOnLoad(kept->gameObject());
  GameObject* spawned = Effects().Spawn(Explosion());
  log_.Clear();
  engine().LoadScene("Road");  // brings a second "Effects" pool, which stands aside
  Frames(1);
  EXPECT_EQ(Effects().settings(), kept);
  EXPECT_TRUE(Effects().settings()->IsSpawned(*spawned));
  EXPECT_TRUE(
      log_.Contains("ObjectPool: a pool named 'Effects' exists already; the one on FxRoot "
                    "is not used",
                    LogLevel::Warning));
}

TEST_F(ObjectPoolTest, APoolMadeAtRunTimeTakesTemplatesAfterwards) {
  PoolSettings& pool = ObjectPool::Create("Debris");
  // A template added to a live pool is filled at once, without a frame.
  pool.Add(Sparks(), 3);
  EXPECT_EQ(pool.CountIdle("Sparks"), 3);
  GameObject& parent = GameObject::Create("Truck");
  parent.transform().SetPosition({0, 0, 100});
  GameObject* s = ObjectPool::Get("Debris").Spawn("Sparks", {0, 1, 100}, Quaternion::identity(),
                                                  &parent.transform());
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->transform().parent(), &parent.transform());
  // The spawn position is in world space: (0, 1, 100) under a truck at (0, 0, 100) leaves (0, 1,
  // 0) locally.
  EXPECT_EQ(s->transform().localPosition(), Vector3(0, 1, 0));
  ObjectPool::Get("Debris").Despawn(s);
  EXPECT_EQ(s->transform().parent(), &pool.transform());
}

}  // namespace
