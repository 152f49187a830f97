/*
 * Covers pausable clocks, the manager that ticks them, and the state machines that run on them.
 * Clock tests push real time forward by hand and call Update themselves, while scene tests run
 * whole frames. The machines are checked by recording their callbacks or messages as strings,
 * which pins down both the order of calls and the state visible inside each one.
 */
#include <gtest/gtest.h>

#include "core/finite_state_machine.h"
#include "core/fsm.h"
#include "core/time_manager.h"
#include "core/time_source.h"
#include "platform/time.h"
#include "support/world.h"
#include "track/level_root.h"
#include "ui/ui_controller.h"

namespace {

using Orn::Core::FiniteStateMachine;
using Orn::Core::TimeManager;
using Orn::Core::TimeSource;

// Counts its hooks; can pause itself again from inside the first pause.
class HookedClock : public TimeSource {
 public:
  int pauses = 0, resumes = 0;
  bool pauseAgainInside = false;

 protected:
  void OnPause() override {
    ++pauses;
    // Pausing from inside the hook works because the counter is already raised when the hook runs.
    // The inner call just makes it 2 and does not run the hook again, which would otherwise
    // recurse without end.
    if (pauseAgainInside) Pause();
  }
  void OnResume() override { ++resumes; }
};

class ClockTest : public testing_support::WorldTest {
 protected:
  // Moves the real-time reading without running a frame, so a clock notices nothing until its
  // Update is called.
  void AdvanceReal(double s) { engine().time().realtimeSinceStartup += s; }
};

TEST_F(ClockTest, PausesNestAndResumeActsOnce) {
  HookedClock c;
  c.Pause();
  c.Pause();
  // Two pauses are open, so the first resume merely lowers the counter; the hook waits for the
  // second.
  c.Resume();
  EXPECT_TRUE(c.IsPaused());
  EXPECT_EQ(c.resumes, 0);
  c.Resume();
  EXPECT_FALSE(c.IsPaused());
  EXPECT_EQ(c.pauses, 1);
  EXPECT_EQ(c.resumes, 1);

  HookedClock inner;
  inner.pauseAgainInside = true;
  inner.Pause();
  EXPECT_EQ(inner.PauseCounter(), 2);
  EXPECT_EQ(inner.pauses, 1);
}

TEST_F(ClockTest, TicksClampTheRealStepAndSkipPausedTime) {
  TimeSource c;
  c.Reset();
  c.SetTimeMultiplier(2);
  AdvanceReal(0.5);  // a hitch
  c.Update();
  // The real step is limited first and scaled afterwards: 0.5 s becomes about 0.083, then doubles
  // to about 0.167. The next step of 0.05 is under the limit and gives 0.1.
  EXPECT_FLOAT_EQ(c.TotalTime(), 0.083333336f * 2);
  AdvanceReal(0.05);
  c.Update();
  EXPECT_NEAR(c.DeltaTime(), 0.1f, 1e-5f);

  c.Pause();
  EXPECT_EQ(c.DeltaTime(), 0);
  // While paused the multiplier reads 0, yet the value of 2 is kept: after the resume a step of
  // 0.01 counts as 0.02.
  EXPECT_EQ(c.TimeMultiplier(), 0);
  float before = c.TotalTime();
  AdvanceReal(3);
  c.Update();
  EXPECT_EQ(c.TotalTime(), before);
  c.Resume();
  AdvanceReal(0.01);
  c.Update();
  EXPECT_NEAR(c.TotalTime() - before, 0.02f, 1e-4f);  // the 3 paused seconds do not count

  c.SetTimeMultiplier(-2);
  // A negative multiplier is raised to 0, so the clock cannot run backwards.
  EXPECT_EQ(c.TimeMultiplier(), 0);
}

TEST_F(ClockTest, ResumeWithoutPauseFailsTheAssertionAndChangesNothing) {
  HookedClock c;
  c.Resume();
  c.Resume();
  EXPECT_EQ(log_.Count(engine::LogLevel::Error), engine::Debug::isDebugBuild ? 2 : 0);
  // The counter must not drop below 0. At -2 the next pause would only bring it to -1 and the
  // clock would keep running.
  EXPECT_EQ(c.PauseCounter(), 0);
  EXPECT_EQ(c.resumes, 0);

  // The next pause still pauses, and one resume undoes it.
  c.Pause();
  EXPECT_TRUE(c.IsPaused());
  EXPECT_EQ(c.pauses, 1);
  float before = c.TotalTime();
  AdvanceReal(1);
  c.Update();
  EXPECT_EQ(c.TotalTime(), before);
  c.Resume();
  EXPECT_FALSE(c.IsPaused());
  EXPECT_EQ(c.resumes, 1);

  // On the master clock a stray resume must not keep the game running through an app pause.
  auto& tm = engine::GameObject::Create("Time").AddComponent<TimeManager>();
  tm.MasterSource()->Resume();
  engine().NotifyPause(true);
  EXPECT_TRUE(tm.MasterSource()->IsPaused());
  EXPECT_EQ(engine::Time::timeScale(), 0);
  engine().NotifyPause(false);
  EXPECT_EQ(engine::Time::timeScale(), 1);
}

TEST_F(ClockTest, ManagerTicksClocksAndTellsTheLevelOnAppPause) {
  auto& level = engine::GameObject::Create("Level");
  level.AddComponent<Orn::Level::LevelRoot>();
  auto& prop = engine::GameObject::Create("prop");
  // The listener is a child of the level, so hearing both messages shows that they are passed down
  // from the level root.
  prop.transform().SetParent(&level.transform());
  std::vector<std::string> heard;
  prop.AddComponent<engine::Behaviour>().OnMessage("OnPause", [&] { heard.push_back("pause"); });
  prop.GetComponent<engine::Behaviour>()->OnMessage("OnResume", [&] { heard.push_back("resume"); });

  auto& tm = engine::GameObject::Create("Time").AddComponent<TimeManager>();
  auto extra = std::make_shared<TimeSource>();
  tm.AddSource(extra);
  Frames(3);
  EXPECT_GT(tm.MasterSource()->TotalTime(), 0);
  EXPECT_GT(extra->TotalTime(), 0);
  // Removal takes the plain pointer. The test still holds its shared pointer, so the total can be
  // read afterwards to show that it stands still.
  tm.RemoveSource(extra.get());
  float frozen = extra->TotalTime();
  Frames(2);
  EXPECT_EQ(extra->TotalTime(), frozen);

  EXPECT_TRUE(tm.MasterSource()->IsMaster());
  engine().NotifyPause(true);
  EXPECT_TRUE(tm.MasterSource()->IsPaused());
  EXPECT_EQ(engine::Time::timeScale(), 0);
  engine().NotifyPause(true);   // same state again: nothing
  engine().NotifyFocus(false);  // phones ignore focus
  engine().NotifyPause(false);
  EXPECT_FALSE(tm.MasterSource()->IsPaused());
  EXPECT_EQ(engine::Time::timeScale(), 1);
  EXPECT_EQ(heard, (std::vector<std::string>{"pause", "resume"}));

  // The master clock's multiplier is also the engine's time scale, so setting it slows the whole
  // game.
  tm.MasterSource()->SetTimeMultiplier(0.5f);
  EXPECT_EQ(engine::Time::timeScale(), 0.5f);
}

// A machine recording its callbacks.
class Machine : public Orn::Core::FSM::Object<Machine, int> {
 public:
  using Object::Object;
  std::vector<std::string> calls;
  void Add(int key) {
    AddState(
        key, [key](Machine& m, float) { m.Record("enter", key); },
        [key](Machine& m, float) { m.Record("exec", key); },
        [key](Machine& m, float) { m.Record("exit", key); });
  }
  // Reads the current and previous state from inside the callback, so each entry shows what state
  // code would see at that moment.
  void Record(const char* what, int key) {
    auto s = GetState(), p = PrevState();
    calls.push_back(std::string(what) + " " + std::to_string(key) + " state=" +
                    (s ? std::to_string(*s) : "-") + " prev=" + (p ? std::to_string(*p) : "-"));
  }
};

TEST_F(ClockTest, TransitionsRunExitThenEnter) {
  Machine m(std::make_shared<TimeSource>());
  m.Add(1);
  m.Add(2);
  m.Update();  // no state: nothing
  m.SetState(1);
  m.SetState(2);
  m.Update();
  m.SetState(2);  // the same key: a full transition
  m.SetState(7);  // unknown
  m.Update();
  // Exit runs with the old state still current and already stored as previous, as in "exit 1
  // state=1 prev=1"; the state then changes and enter runs. Setting 2 again goes through both. The
  // unknown key 7 exits state 2 and enters nothing, so the Update after it adds no entry.
  EXPECT_EQ(m.calls, (std::vector<std::string>{"enter 1 state=1 prev=-", "exit 1 state=1 prev=1",
                                               "enter 2 state=2 prev=1", "exec 2 state=2 prev=1",
                                               "exit 2 state=2 prev=2", "enter 2 state=2 prev=2",
                                               "exit 2 state=2 prev=2"}));
  EXPECT_FALSE(m.GetState().has_value());
  EXPECT_EQ(m.PrevState(), 2);
  m.Add(1);  // duplicate: rejected, the first stays
  EXPECT_TRUE(log_.Contains("An item with the same key has already been added. Key: 1"));
}

TEST_F(ClockTest, UiControllerRunsTheCurrentStatesGuiPass) {
  // The third callback given to AddState is the GUI one. Four passes give two entries, because the
  // passes before the first state and after the unknown key 9 find no state to run.
  Orn::UI::UIController c(std::make_shared<TimeSource>());
  std::vector<int> gui;
  auto none = [](Orn::UI::UIController&, float) {};
  c.AddState(
      1, none, none, [&](Orn::UI::UIController&, float) { gui.push_back(1); }, none);
  c.AddState(
      2, none, none, [&](Orn::UI::UIController&, float) { gui.push_back(2); }, none);
  c.GUIUpdate();
  c.SetState(1);
  c.GUIUpdate();
  c.SetState(2);
  c.GUIUpdate();
  c.SetState(9);
  c.GUIUpdate();
  EXPECT_EQ(gui, (std::vector<int>{1, 2}));
}

// Records each message with "@1" if the time it carries is above 0 and "@0" if not, which avoids
// depending on exact frame times. Capturing n by value is enough, as it points to a string
// literal.
class StateListener : public engine::Behaviour {
 public:
  std::vector<std::string> calls;
  StateListener() {
    for (const char* n : {"EnterA", "ExecA", "ExitA", "EnterB", "ExecB", "ExitB"})
      OnMessage(n, [this, n](const std::any& t) {
        calls.push_back(std::string(n) + "@" + std::to_string(std::any_cast<float>(t) > 0));
      });
  }
};

TEST_F(ClockTest, SceneMachineSendsMessagesInItsPass) {
  engine::GameObject::Create("Time").AddComponent<TimeManager>();
  engine().BeginBuild();
  auto& go = engine::GameObject::Create("fsm");
  auto& listener = go.AddComponent<StateListener>();
  auto& fsm = go.AddComponent<FiniteStateMachine>();
  fsm.states = {{0, "EnterA", "ExecA", "ExitA"}, {1, "EnterB", "ExecB", "ExitB"}};
  fsm.updateFunction = FiniteStateMachine::UpdateFunction::LateUpdate;
  engine().EndBuild();
  Frames(2);
  // State 0 is entered without a SetState call, and then each of the two frames runs it once.
  EXPECT_EQ(listener.calls, (std::vector<std::string>{"EnterA@0", "ExecA@1", "ExecA@1"}));
  listener.calls.clear();
  fsm.SetState(1);
  // SetState takes effect at once, so exit and enter are already recorded here. The three frames
  // that follow add nothing in manual mode, and the single ExecB comes from ForceUpdate.
  fsm.manualUpdate = true;
  Frames(3);
  fsm.ForceUpdate();
  EXPECT_EQ(listener.calls, (std::vector<std::string>{"ExitA@1", "EnterB@1", "ExecB@1"}));
}

// A scene that forgot its TimeManager: the machine says so (in a debug build) and still runs
// its states, on a clock that stays at 0.
TEST_F(ClockTest, SceneMachineWithoutATimeManagerStillRuns) {
  engine().BeginBuild();
  auto& go = engine::GameObject::Create("fsm");
  auto& listener = go.AddComponent<StateListener>();
  auto& fsm = go.AddComponent<FiniteStateMachine>();
  fsm.states = {{0, "EnterA", "ExecA", "ExitA"}};
  engine().EndBuild();
  Frames(2);
  // The missing manager is reported once, not once per frame. Each state call then carries a time
  // of 0, hence "@0" on the two exec entries as well.
  EXPECT_EQ(log_.Count(engine::LogLevel::Error), engine::Debug::isDebugBuild ? 1 : 0);
  EXPECT_EQ(listener.calls, (std::vector<std::string>{"EnterA@0", "ExecA@0", "ExecA@0"}));
}

}  // namespace
