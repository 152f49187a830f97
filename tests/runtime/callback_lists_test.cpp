// The frame loop calls Update, LateUpdate and FixedUpdate from lists of the behaviours that
// override them; these cases change those lists while they are being walked.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "lifecycle_recorder.h"
#include "platform/engine.h"
#include "support/world.h"

namespace {

using namespace engine;
using Calls = std::vector<std::string>;

using runtime_test::Recorder;

// Runs what a test gives it in its Update or LateUpdate, and nothing else.
class Actor : public Behaviour {
 public:
  std::function<void()> onUpdate, onLateUpdate;
  void Update() override {
    if (onUpdate) onUpdate();
  }
  void LateUpdate() override {
    if (onLateUpdate) onLateUpdate();
  }
};

// Only a start: the loop learns on the first frame that it has no per-frame callbacks.
class Quiet : public Behaviour {
 public:
  int starts = 0;
  void Start() override { ++starts; }
};

// A recorder that can leave the Update walk while it has nothing to do there.
class Sleeper : public Recorder {
 public:
  using Recorder::Recorder;
  void Rest(bool on) { RestUpdate(on); }
  void OnlyWhileDrawing() { UpdateOnlyWhileDrawing(); }
};

class CallbackListsTest : public testing_support::WorldTest {
 protected:
  Recorder& Record(const std::string& id) {
    return GameObject::Create(id).AddComponent<Recorder>(&calls, id);
  }
  Actor& MakeActor(const std::string& name) {
    return GameObject::Create(name).AddComponent<Actor>();
  }
  // Past the first frame's starts, with the record cleared. Frames of no time have no fixed
  // step; one of 0.02 s has exactly one.
  void Settle() {
    engine().Frame(0);
    calls.clear();
  }
  Calls calls;
};

TEST_F(CallbackListsTest, EnabledDisabledAndDestroyedWithinOneFrame) {
  Recorder& early = Record("early");
  Actor& actor = MakeActor("actor");
  Recorder& late = Record("late");
  Recorder& gone = Record("gone");
  Settle();

  // Off and on again before its turn: called; off and on after its turn: not called twice.
  actor.onUpdate = [&] {
    late.SetEnabled(false);
    late.SetEnabled(true);
    early.SetEnabled(false);
    early.SetEnabled(true);
  };
  engine().Frame(0);
  EXPECT_EQ(calls, (Calls{"early.Update", "late.OnDisable", "late.OnEnable", "early.OnDisable",
                          "early.OnEnable", "late.Update", "gone.Update", "early.LateUpdate",
                          "late.LateUpdate", "gone.LateUpdate"}));

  // Disabled, enabled and destroyed in one frame: it still updates, then goes at the end.
  calls.clear();
  actor.onUpdate = [&] {
    late.SetEnabled(false);
    late.SetEnabled(true);
    Destroy(late.gameObject());
  };
  engine().Frame(0);
  EXPECT_EQ(calls, (Calls{"early.Update", "late.OnDisable", "late.OnEnable", "late.Update",
                          "gone.Update", "early.LateUpdate", "late.LateUpdate", "gone.LateUpdate",
                          "late.OnDisable", "late.OnDestroy"}));

  // Off since the last frame and enabled behind the walk: it waits for the next walk, and
  // the one that enabled it is not called twice.
  calls.clear();
  early.SetEnabled(false);
  int actorUpdates = 0;
  actor.onUpdate = [&] {
    ++actorUpdates;
    early.SetEnabled(true);
  };
  engine().Frame(0);
  EXPECT_EQ(actorUpdates, 1);
  EXPECT_EQ(calls, (Calls{"early.OnDisable", "early.OnEnable", "gone.Update", "early.LateUpdate",
                          "gone.LateUpdate"}));

  // Destroyed outright ahead of its turn: never called again, and the walk goes on.
  calls.clear();
  actor.onUpdate = [&] { engine().DestroyImmediate(&gone.gameObject()); };
  engine().Frame(0);
  EXPECT_EQ(calls, (Calls{"early.Update", "gone.OnDisable", "gone.OnDestroy", "early.LateUpdate"}));
  calls.clear();
  actor.onUpdate = nullptr;
  engine().Frame(0.02);
  EXPECT_EQ(calls, (Calls{"early.FixedUpdate", "early.Update", "early.LateUpdate"}));
}

TEST_F(CallbackListsTest, AComponentAddedDuringUpdateWakesAtOnceAndUpdatesFromTheNextFrame) {
  Actor& actor = MakeActor("actor");
  Recorder& after = Record("after");
  Settle();
  GameObject& host = GameObject::Create("host");
  bool added = false;
  actor.onUpdate = [&] {
    if (added) return;
    added = true;
    host.AddComponent<Recorder>(&calls, "made");
    // A type first seen mid-walk must not upset the lists.
    host.AddComponent<Quiet>();
  };
  engine().Frame(0);
  EXPECT_EQ(calls, (Calls{"made.Awake", "made.OnEnable", "after.Update", "after.LateUpdate"}));
  calls.clear();
  engine().Frame(0.02);
  EXPECT_EQ(calls, (Calls{"made.Start", "after.FixedUpdate", "made.FixedUpdate", "after.Update",
                          "made.Update", "after.LateUpdate", "made.LateUpdate"}));
  EXPECT_EQ(host.GetComponent<Quiet>()->starts, 1);
  (void)after;
}

TEST_F(CallbackListsTest, AnObjectDeactivatedByAnotherInTheSameFrame) {
  Actor& first = MakeActor("first");
  Recorder& target = Record("target");
  Actor& last = MakeActor("last");
  Settle();

  // Deactivated before its Update: no Update or LateUpdate; woken again in a LateUpdate
  // walk that has passed it: nothing more this frame.
  first.onUpdate = [&] { target.gameObject().SetActive(false); };
  last.onLateUpdate = [&] { target.gameObject().SetActive(true); };
  engine().Frame(0);
  EXPECT_EQ(calls, (Calls{"target.OnDisable", "target.OnEnable"}));

  // Deactivated and woken again before its turn, by the one ahead of it: called as usual.
  calls.clear();
  first.onUpdate = [&] {
    target.gameObject().SetActive(false);
    target.gameObject().SetActive(true);
  };
  last.onLateUpdate = nullptr;
  engine().Frame(0);
  EXPECT_EQ(calls,
            (Calls{"target.OnDisable", "target.OnEnable", "target.Update", "target.LateUpdate"}));

  // Its parent deactivated by a later one: it has had its Update, loses its LateUpdate.
  calls.clear();
  GameObject& parent = GameObject::Create("parent");
  target.transform().SetParent(&parent.transform());
  first.onUpdate = nullptr;
  last.onUpdate = [&] { parent.SetActive(false); };
  engine().Frame(0);
  EXPECT_EQ(calls, (Calls{"target.Update", "target.OnDisable"}));
  calls.clear();
  last.onUpdate = nullptr;
  parent.SetActive(true);
  engine().Frame(0);
  EXPECT_EQ(calls, (Calls{"target.OnEnable", "target.Update", "target.LateUpdate"}));
}

TEST_F(CallbackListsTest, ABehaviourWithoutPerFrameCallbacksStillStartsAndLaterOnesOfItsTypeToo) {
  auto& a = GameObject::Create("a").AddComponent<Quiet>();
  engine().RunFrames(3);
  auto& b = GameObject::Create("b").AddComponent<Quiet>();
  Recorder& r = Record("r");
  engine().RunFrames(3);
  EXPECT_EQ(a.starts, 1);
  EXPECT_EQ(b.starts, 1);
  // A recorder joining after a quiet type was learned is still called.
  EXPECT_EQ(std::count(calls.begin(), calls.end(), "r.Update"), 3);
  (void)r;
}

// Quit notices go to every behaviour the engine still holds, in the order they joined.
class QuitListener : public Behaviour {
 public:
  Calls* calls = nullptr;
  void OnApplicationQuit() override { calls->push_back(name()); }
};

TEST_F(CallbackListsTest, QuitReachesOnlyTheBehavioursStillAliveInTheOrderTheyJoined) {
  auto listen = [this](GameObject& g) { g.AddComponent<QuitListener>().calls = &calls; };
  std::vector<GameObject*> objects;
  for (const char* name : {"a", "b", "c", "d", "e"}) {
    objects.push_back(&GameObject::Create(name));
    listen(*objects.back());
  }
  auto& child = GameObject::Create("child");
  child.transform().SetParent(&objects[3]->transform());
  listen(child);
  Destroy(objects[1]);  // b
  Destroy(objects[3]);  // d, and its child with it
  Destroy(objects[4]->GetComponent<QuitListener>());  // e's listener only
  engine().Frame(0);
  listen(GameObject::Create("f"));
  Destroy(objects[0]);  // a, after the slots above were swept
  engine().Frame(0);
  listen(*objects[2]);  // c gets a second one, last in order
  engine().NotifyQuit();
  EXPECT_EQ(calls, (Calls{"c", "f", "c"}));
}

// Resting or woken by a behaviour ahead of it in the walk counts from this frame; by one behind
// it, from the next. Its other callbacks go on while it rests.
TEST_F(CallbackListsTest, ARestingUpdateLeavesTheWalkAndRejoinsAtItsPlace) {
  struct Case {
    const char* name;
    bool restingBefore, byFirst, rest;
    Calls frame, next;
  };
  const Calls updated{"s.Update", "s.LateUpdate"}, skipped{"s.LateUpdate"};
  const Case cases[] = {
      {"rested ahead of its turn", false, true, true, skipped, skipped},
      {"rested behind its turn", false, false, true, updated, skipped},
      {"woken ahead of its turn", true, true, false, updated, updated},
      {"woken behind its turn", true, false, false, skipped, updated},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Actor& first = MakeActor("first");
    Sleeper& s = GameObject::Create("s").AddComponent<Sleeper>(&calls, "s");
    Actor& last = MakeActor("last");
    Settle();
    s.Rest(c.restingBefore);
    engine().Frame(0);
    EXPECT_EQ(calls, c.restingBefore ? skipped : updated);
    calls.clear();
    (c.byFirst ? first : last).onUpdate = [&] { s.Rest(c.rest); };
    engine().Frame(0);
    EXPECT_EQ(calls, c.frame);
    calls.clear();
    first.onUpdate = last.onUpdate = nullptr;
    engine().Frame(0);
    EXPECT_EQ(calls, c.next);
    for (GameObject* go : {&first.gameObject(), &s.gameObject(), &last.gameObject()})
      engine().DestroyImmediate(go);
    calls.clear();
  }
}

// A before-update system runs after the fixed steps and can wake a resting behaviour in
// time for this frame's Update.
TEST_F(CallbackListsTest, ABeforeUpdateSystemWakesARestingBehaviourForThisFrame) {
  Sleeper& s = GameObject::Create("s").AddComponent<Sleeper>(&calls, "s");
  s.Rest(true);
  bool wake = false;
  int id = engine().AddSystem(SystemPhase::BeforeUpdate, [&] {
    calls.push_back("system");
    if (wake) s.Rest(false);
  });
  Settle();
  engine().Frame(0.02);
  EXPECT_EQ(calls, (Calls{"s.FixedUpdate", "system", "s.LateUpdate"}));
  calls.clear();
  wake = true;
  engine().Frame(0.02);
  EXPECT_EQ(calls, (Calls{"s.FixedUpdate", "system", "s.Update", "s.LateUpdate"}));
  engine().RemoveSystem(id);
}

TEST_F(CallbackListsTest, AnUpdateOnlyForTheDrawnRunsWhileTheEngineDraws) {
  Sleeper& s = GameObject::Create("s").AddComponent<Sleeper>(&calls, "s");
  s.OnlyWhileDrawing();
  Settle();
  engine().Frame(0);
  EXPECT_EQ(calls, (Calls{"s.LateUpdate"}));
  calls.clear();
  engine().SetDrawing(true);
  engine().Frame(0);
  EXPECT_EQ(calls, (Calls{"s.Update", "s.LateUpdate"}));
  // Drawing does not wake one that rests for its own reasons.
  calls.clear();
  s.Rest(true);
  engine().Frame(0);
  EXPECT_EQ(calls, (Calls{"s.LateUpdate"}));
  calls.clear();
  s.Rest(false);
  engine().SetDrawing(false);
  engine().Frame(0);
  EXPECT_EQ(calls, (Calls{"s.LateUpdate"}));
}

}  // namespace
