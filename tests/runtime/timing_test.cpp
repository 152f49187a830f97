// Invoke timers and routines on scaled and real time; messages by name.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine.h"
#include "platform/routine.h"
#include "platform/time.h"
#include "support/world.h"

namespace {

using namespace engine;

// Probe is the object these tests watch: named messages, sent directly or by Invoke timers, change
// its tick count, and its routines append to a list of steps at each point they pass. Each test
// builds one or more probes, advances the world with Seconds or Frames, sometimes changing the
// time scale in between, and compares the count or the list with what should have happened by
// then. The list keeps growing across routines started on the same probe, so its size also shows
// how often a routine began.
class Probe : public Behaviour {
 public:
  int ticks = 0;
  std::vector<std::string> steps;
  bool flag = false;
  void Awake() override {
    OnMessage("Tick", [this] { ++ticks; });
    // The argument must hold exactly an int, as any_cast throws std::bad_any_cast for another
    // type, even a short or a float.
    OnMessage("Add", [this](const std::any& a) { ticks += std::any_cast<int>(a); });
  }
  Routine Sequence() {
    steps.push_back("begin");
    co_await WaitForSeconds(1.0f);
    steps.push_back("scaled");
    co_await WaitForSecondsRealtime(1.0f);
    steps.push_back("real");
    co_await NextFrame();
    steps.push_back("frame");
    // The lambda reads the member afresh on each check, so a test releases this wait by setting
    // the flag from outside.
    co_await WaitUntil([this] { return flag; });
    steps.push_back("condition");
    co_await Child();
    steps.push_back("after child");
  }
  Routine Child() {
    steps.push_back("child");
    co_await NextFrame();
    steps.push_back("child done");
  }
  Routine Chain(int depth) {
    // Each level counts only after the level below has finished. Depth 0 awaits nothing, so a
    // whole chain can complete without a frame passing.
    if (depth > 0) co_await Chain(depth - 1);
    ++ticks;
  }
};

class TimingTest : public testing_support::WorldTest {
 protected:
  Probe& MakeProbe() { return GameObject::Create("probe").AddComponent<Probe>(); }
};

TEST_F(TimingTest, InvokeFiresOnScaledTimeAndStopsAtTimeScaleZero) {
  Probe& p = MakeProbe();
  p.Invoke("Tick", 0.5f);
  EXPECT_TRUE(p.IsInvoking("Tick"));
  // Stops just short of the 0.5 s due time. The two seconds at scale 0 add nothing, and the last
  // 0.1 brings scaled time to 0.55, past it.
  Seconds(0.45);
  EXPECT_EQ(p.ticks, 0);
  Time::SetTimeScale(0);
  Seconds(2);
  EXPECT_EQ(p.ticks, 0);
  Time::SetTimeScale(1);
  Seconds(0.1);
  EXPECT_EQ(p.ticks, 1);
  EXPECT_FALSE(p.IsInvoking("Tick"));
}

TEST_F(TimingTest, InvokeRepeatingKeepsItsRateWithoutDriftAndCancels) {
  Probe& p = MakeProbe();
  // With no initial delay one call comes at the start, and 10 s / 0.25 s gives 40 more, hence 41.
  p.InvokeRepeating("Tick", 0.0f, 0.25f);
  Seconds(10.0);
  // Frames of 1/60 s never line up with 0.25 s, yet there is one call per period.
  EXPECT_EQ(p.ticks, 41);
  p.CancelInvoke("Tick");
  Seconds(1);
  EXPECT_EQ(p.ticks, 41);
  EXPECT_FALSE(p.IsInvoking());
}

// A far timer waiting must not hold back one due sooner, whether it is set between frames or
// by a handler while timers fire.
TEST_F(TimingTest, ANearTimerFiresOnTimeWhileAFarOneWaits) {
  Probe& far = MakeProbe();
  Probe& near = MakeProbe();
  // First due at 30 s. The waits up to the zero check below add up to 1.9 s, and the final 30 s
  // reach 31.9, enough for one call but not for the second at 60.
  far.InvokeRepeating("Tick", 30.0f, 30.0f);
  Seconds(1);
  near.Invoke("Tick", 0.5f);
  Seconds(0.45);
  EXPECT_EQ(near.ticks, 0);
  Seconds(0.1);
  EXPECT_EQ(near.ticks, 1);
  // Sets a timer from inside a firing one: "Again" comes at 0.1 s and "Tick" 0.2 s later, so about
  // 0.3 s in all. The checks at 0.25 and 0.35 s fall on either side of it.
  near.OnMessage("Again", [&near] { near.Invoke("Tick", 0.2f); });
  near.Invoke("Again", 0.1f);
  Seconds(0.25);
  EXPECT_EQ(near.ticks, 1);
  Seconds(0.1);
  EXPECT_EQ(near.ticks, 2);
  EXPECT_EQ(far.ticks, 0);
  Seconds(30);
  EXPECT_EQ(far.ticks, 1);
  EXPECT_EQ(near.ticks, 2);
}

TEST_F(TimingTest, MessagesReachReceiversAndReportMissingOnes) {
  Probe& p = MakeProbe();
  auto& child = GameObject::Create("kid");
  child.transform().SetParent(&p.transform());
  Probe& c = child.AddComponent<Probe>();
  p.gameObject().SendMessage("Add", 3);
  EXPECT_EQ(p.ticks, 3);
  EXPECT_EQ(c.ticks, 0);
  // Unlike SendMessage, this also reaches descendants: the parent goes from 3 to 5 and the kid
  // from 0 to 2.
  p.gameObject().BroadcastMessage("Add", 2);
  EXPECT_EQ(p.ticks, 5);
  EXPECT_EQ(c.ticks, 2);
  // The empty braces fill the argument's place so that the options can be given. This quiet call
  // must precede the plain one, which logs an error and would spoil the zero count.
  p.gameObject().SendMessage("Nobody", {}, SendMessageOptions::DontRequireReceiver);
  EXPECT_EQ(log_.Count(LogLevel::Error), 0);
  p.gameObject().SendMessage("Nobody");
  EXPECT_TRUE(log_.Contains("SendMessage Nobody has no receiver!", LogLevel::Error));
  child.SetActive(false);
  p.gameObject().BroadcastMessage("Tick");
  EXPECT_EQ(c.ticks, 2);  // inactive objects hear nothing
}

TEST_F(TimingTest, RoutineWaitsOnEachKindInOrder) {
  Probe& p = MakeProbe();
  p.StartCoroutine(p.Sequence());
  EXPECT_EQ(p.steps, (std::vector<std::string>{"begin"}));  // runs at once to its first wait
  Time::SetTimeScale(0);
  Seconds(3);
  EXPECT_EQ(p.steps.size(), 1u);  // scaled waits do not pass while paused
  Time::SetTimeScale(1);
  // The extra 0.02 s covers frame rounding but is far too short for the real-time wait that starts
  // next.
  Seconds(1.02);
  EXPECT_EQ(p.steps.back(), "scaled");
  Time::SetTimeScale(0);  // real time passes even when paused
  Seconds(1.02);
  EXPECT_EQ(p.steps.back(), "frame");
  Time::SetTimeScale(1);
  Frames(5);
  EXPECT_EQ(p.steps.back(), "frame");
  p.flag = true;
  // One frame passes the condition and runs the child up to its own wait. On the next frame the
  // child ends and its parent carries on without a further frame.
  Frames(1);
  EXPECT_EQ(p.steps.back(), "child");
  Frames(1);
  EXPECT_EQ(p.steps, (std::vector<std::string>{"begin", "scaled", "real", "frame", "condition",
                                               "child", "child done", "after child"}));
}

TEST_F(TimingTest, RoutinesStopWhenTheObjectIsDeactivatedOrDestroyed) {
  Probe& p = MakeProbe();
  p.StartCoroutine(p.Sequence());
  p.gameObject().SetActive(false);
  // Reactivating must not revive the stopped routine, so "begin" stays the only step.
  p.gameObject().SetActive(true);
  Seconds(3);
  EXPECT_EQ(p.steps.size(), 1u);

  p.StartCoroutine(p.Sequence());
  p.StopAllCoroutines();
  Seconds(3);
  EXPECT_EQ(p.steps.size(), 2u);

  p.StartCoroutine(p.Sequence());
  Destroy(p.gameObject());
  // Gives the destruction a frame to take effect. The count is the engine's own, so it would also
  // show a routine left over from the two earlier starts.
  Frames(1);
  EXPECT_EQ(engine().routines().count(), 0u);
}

TEST_F(TimingTest, ALongChainOfChildrenThatFinishAtOnceDoesNotNest) {
  Probe& p = MakeProbe();
  // Depths 20000 down to 0 make 20001 increments, all inside this call as no frame is run. Were
  // each level resumed by a nested call, a chain this deep could exhaust the stack.
  p.StartCoroutine(p.Chain(20000));
  EXPECT_EQ(p.ticks, 20001);
}

TEST_F(TimingTest, StartingARoutineOnAnInactiveObjectIsRefused) {
  Probe& p = MakeProbe();
  p.gameObject().SetActive(false);
  Coroutine c = p.StartCoroutine(p.Sequence());
  EXPECT_FALSE(c.running());
  EXPECT_TRUE(
      log_.Contains("Coroutine couldn't be started because the game object 'probe' is inactive!",
                    LogLevel::Error));
}

TEST_F(TimingTest, AsyncWaitResumesWhenTheLoadIsDone) {
  engine().catalogue().Add("A", [] {});
  engine().catalogue().Add("B", [] {});
  engine().StartScene("A");
  auto& keeper = GameObject::Create("keeper");
  // The probe must outlive scene A, since a routine stops with its object and this one waits
  // across the change to B.
  DontDestroyOnLoad(keeper);
  Probe& p = keeper.AddComponent<Probe>();
  auto op = engine().LoadSceneAsync("B");
  // The lambda captures nothing on purpose: its closure dies at the end of this statement, while
  // parameters are kept in the coroutine's frame. The frame thus holds its own shared_ptr to the
  // operation.
  p.StartCoroutine([](Probe& self, std::shared_ptr<AsyncOperation> op) -> Routine {
    co_await WaitForAsync(op);
    self.steps.push_back("loaded");
  }(p, op));
  Frames(3);
  EXPECT_TRUE(p.steps.empty());
  Frames(3);
  EXPECT_EQ(p.steps, (std::vector<std::string>{"loaded"}));
}

}  // namespace
