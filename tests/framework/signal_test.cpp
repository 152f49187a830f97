/*
 * Exercises Signal as an ordered list of object and method name pairs, where invoking walks the
 * list and sends each object its message. Recorder components turn received messages into entries
 * of the fixture's `log`, and TakeLog empties it so that each invocation is compared on its own.
 * The central rule is that a removal made while a walk is running only marks the target; the marks
 * are applied by a later operation, once no walk is running. The remaining tests take signals
 * through JSON and check UI components that subscribe to a button by themselves.
 */
#include <gtest/gtest.h>

#include "core/signal.h"
#include "support/world.h"
#include "ui/ui_button_text_color.h"
#include "ui/ui_scroll_bar.h"
#include "ui/ui_signal_owners.h"

namespace {

using Orn::Core::Signal;

// Records every message it receives as "object.handler".
class Recorder : public engine::Behaviour {
 public:
  // Each handler keeps its own copy of its name but only a reference to the log, so the log must
  // outlive the component.
  Recorder(std::vector<std::string>& log, std::vector<std::string> handlers) {
    for (auto& h : handlers)
      OnMessage(h, [this, &log, h](const std::any&) { log.push_back(name() + "." + h); });
  }
};

class SignalTest : public testing_support::WorldTest {
 protected:
  engine::GameObject& Receiver(const std::string& name,
                               std::vector<std::string> handlers = {"A", "B"}) {
    engine::GameObject& go = engine::GameObject::Create(name);
    go.AddComponent<Recorder>(log, handlers);
    return go;
  }
  // Returns the entries so far and leaves the log empty, so the next check sees only what came
  // after.
  std::vector<std::string> TakeLog() { return std::exchange(log, {}); }
  // Entries in delivery order. This is separate from `log_`, which the tests use to count engine
  // errors.
  std::vector<std::string> log;
};

TEST_F(SignalTest, DeliversInOrderWithDuplicatesAndSkipsMissingHandlers) {
  Signal s = Signal::CreateVoid();
  s.Invoke();  // no targets
  auto& x = Receiver("x");
  auto& y = Receiver("y");
  s.AddTarget(&x, "A");
  // This target has no such handler. It is passed over without stopping the walk, and the last
  // check shows that no error is logged either.
  s.AddTarget(&y, "Missing");
  s.AddTarget(&y, "B");
  s.AddTarget(&x, "A");
  s.Invoke();
  EXPECT_EQ(TakeLog(), (std::vector<std::string>{"x.A", "y.B", "x.A"}));
  s.RemoveTarget(&x, "A");  // both duplicates
  s.Invoke();
  EXPECT_EQ(TakeLog(), (std::vector<std::string>{"y.B"}));
  EXPECT_EQ(log_.Count(engine::LogLevel::Error), 0);
}

TEST_F(SignalTest, ArgumentReachesTheHandler) {
  Signal s = Signal::Create<int>();
  auto& x = engine::GameObject::Create("x");
  int got = 0;
  // The any_cast throws unless the argument arrives as exactly an int, so this checks the type as
  // well as the value.
  x.AddComponent<engine::Behaviour>().OnMessage(
      "Take", [&](const std::any& v) { got = std::any_cast<int>(v); });
  s.AddTarget(&x, "Take");
  s.Invoke(42);
  EXPECT_EQ(got, 42);
}

TEST_F(SignalTest, RemoveTargetByObjectKeepsOthersInOrder) {
  Signal s = Signal::CreateVoid();
  auto& x = Receiver("x");
  auto& y = Receiver("y");
  s.AddTarget(&y, "A");
  s.AddTarget(&x, "A");
  s.AddTarget(&y, "B");
  s.AddTarget(&x, "B");
  // Removing by object alone drops both of its entries, whatever their method, taking the list
  // from four to two.
  s.RemoveTarget(&x);
  s.Invoke();
  EXPECT_EQ(TakeLog(), (std::vector<std::string>{"y.A", "y.B"}));
  s.RemoveTarget(&x);  // not present: nothing happens
  EXPECT_EQ(s.Targets().size(), 2u);
}

TEST_F(SignalTest, RemovalDuringInvocationIsDeferredToTheNextOperation) {
  Signal s = Signal::CreateVoid();
  auto& x = Receiver("x");
  auto& later = Receiver("later");
  auto& remover = engine::GameObject::Create("remover");
  // This handler changes the very signal that is calling it, in the middle of the walk.
  remover.AddComponent<engine::Behaviour>().OnMessage("Drop", [&](const std::any&) {
    log.push_back("remover.Drop");
    s.RemoveTarget(&later, "A");
  });
  s.AddTarget(&x, "A");
  s.AddTarget(&remover, "Drop");
  s.AddTarget(&later, "A");
  s.Invoke();
  EXPECT_EQ(TakeLog(), (std::vector<std::string>{"x.A", "remover.Drop", "later.A"}));
  EXPECT_EQ(s.Targets().size(), 3u);  // marked, not yet removed
  // The mark is applied before this walk starts, so "later" is no longer reached. The handler asks
  // for the same removal again, which now finds nothing.
  s.Invoke();
  EXPECT_EQ(TakeLog(), (std::vector<std::string>{"x.A", "remover.Drop"}));
  EXPECT_EQ(s.Targets().size(), 2u);
}

TEST_F(SignalTest, RemoveAllFromAHandlerStillReachesEveryoneThisTime) {
  Signal s = Signal::CreateVoid();
  auto& x = Receiver("x");
  auto& y = Receiver("y");
  auto& clearer = engine::GameObject::Create("clearer");
  clearer.AddComponent<engine::Behaviour>().OnMessage("Clear", [&](const std::any&) {
    log.push_back("clearer.Clear");
    s.RemoveAllTargets();
    s.RemoveAllTargets();  // a position marked twice is removed once
  });
  s.AddTarget(&x, "A");
  s.AddTarget(&clearer, "Clear");
  s.AddTarget(&y, "A");
  s.Invoke();
  EXPECT_EQ(TakeLog(), (std::vector<std::string>{"x.A", "clearer.Clear", "y.A"}));
  s.AddTarget(&y, "B");  // applies the marks first; this target stays
  s.Invoke();
  // Only the three targets present when the marks were made are gone. Had the marks been applied
  // after the addition as a clearing of the whole list, this one would be lost too.
  EXPECT_EQ(TakeLog(), (std::vector<std::string>{"y.B"}));
}

TEST_F(SignalTest, NestedInvocationKeepsTheOuterWalkGuarded) {
  Signal s = Signal::CreateVoid();
  auto& y = Receiver("y");
  auto& again = engine::GameObject::Create("again");
  int depth = 0;
  again.AddComponent<engine::Behaviour>().OnMessage("Again", [&](const std::any&) {
    // Only the first call acts; without the counter, each nested invocation would start another
    // one without end.
    if (depth++ == 0) {
      s.Invoke();
      s.RemoveTarget(&y);    // outer walk still running: deferred
      s.AddTarget(&y, "B");  // appended beyond the running walks
    }
  });
  s.AddTarget(&again, "Again");
  s.AddTarget(&y, "A");
  s.Invoke();
  // One "y.A" comes from the nested walk and one from the outer walk, which still reaches the
  // marked target. The added "B" is heard in neither.
  EXPECT_EQ(TakeLog(), (std::vector<std::string>{"y.A", "y.A"}));
  // The mark now takes effect on "A" alone: "B" was added after the removal, so it stays although
  // it has the same object.
  s.Invoke();
  EXPECT_EQ(TakeLog(), (std::vector<std::string>{"y.B"}));
}

TEST_F(SignalTest, ArgTypeAndTargetsRoundTripThroughJson) {
  EXPECT_FALSE(Signal::CreateVoid().ArgType().has_value());
  EXPECT_EQ(Signal::Create<Orn::UI::UIButton>().ArgType(), "Orn::UI::UIButton");
  EXPECT_EQ(Signal::Create<engine::Vector2>().ArgType(), "engine::Vector2");

  auto& parent = Receiver("panel");
  auto& child = Receiver("ok");
  // Parenting is what makes the saved path "panel/ok" rather than just "ok".
  child.transform().SetParent(&parent.transform());
  Signal s = Signal::Create<Orn::UI::UIButton>();
  s.AddTarget(&child, "A");
  s.AddTarget(&parent, "B");
  engine::Json j = s.ToJson();
  EXPECT_EQ(j["targets"][0]["gameObject"], "panel/ok");
  EXPECT_EQ(j["argType"], "Orn::UI::UIButton");

  // Going through text ensures that the copy is rebuilt from names and paths alone, so its targets
  // have to be found again among the living objects.
  Signal back = Signal::FromJson(engine::Json::parse(j.dump()));
  EXPECT_EQ(back.ArgType(), "Orn::UI::UIButton");
  back.Invoke();
  EXPECT_EQ(TakeLog(), (std::vector<std::string>{"ok.A", "panel.B"}));
  EXPECT_FALSE(Signal::FromJson(Signal::CreateVoid().ToJson()).ArgType().has_value());
}

TEST_F(SignalTest, ButtonTextColorAndScrollBarSubscribeWhenCreated) {
  auto& go = engine::GameObject::Create("button");
  auto& button = go.AddComponent<Orn::UI::UIButton>();
  // The button is already on the object when this is added, and nothing below connects the two by
  // hand.
  auto& tint = go.AddComponent<Orn::UI::UIButtonTextColor>();
  ASSERT_EQ(button.onPressedEvent.Targets().size(), 1u);
  EXPECT_EQ(button.onDisableEvent.Targets()[0].method, "UIButtonTextColor_OnDisable");
  button.Press();
  EXPECT_EQ(tint.Current(), tint.pressedColor);
  button.Release(true);
  EXPECT_EQ(tint.Current(), tint.normalColor);
  button.SetEnabled(false);
  EXPECT_EQ(tint.Current(), tint.disabledColor);

  auto& barObject = engine::GameObject::Create("bar");
  auto& bar = barObject.AddComponent<Orn::UI::UIScrollBar>();
  // The test gave this object no button, yet the bar has one, on the same object.
  ASSERT_NE(bar.Button(), nullptr);
  EXPECT_EQ(barObject.GetComponent<Orn::UI::UIButton>(), bar.Button());
  bar.Button()->Press();
  EXPECT_TRUE(bar.IsDragging());
  bar.Button()->Release(false);
  EXPECT_FALSE(bar.IsDragging());
}

}  // namespace
