/*
 * Covers both directions of native messaging: text messages that reach the dispatcher object, and
 * calls that leave through the alert and notification bindings. An incoming string is cut at its
 * first bar into an event name and an optional payload, then handed to the callback registered
 * under that name. For outgoing calls, Capture registers a handler under a binding's class name;
 * it notes each call in `calls` and answers with success or failure, so it has to run before the
 * binding is used. The scene tests check that one dispatcher object serves everybody and outlives
 * a scene change.
 */
#include <gtest/gtest.h>

#include "core/objc_dispatcher.h"
#include "core/talvo_bindings.h"
#include "support/world.h"

using namespace std::string_literals;
namespace {

using Orn::Core::ObjCDispatcher;
using Orn::Talvo::AlertViewBindings;
using Orn::Talvo::LNBindings;

class NativeBridgeTest : public testing_support::WorldTest {
 protected:
  struct Call {
    std::string cls, method;
    engine::NativeArgs args;
  };
  // Each call is recorded before the result is built, so failing calls show up in `calls` too.
  // With `fail` set, the handler answers not ok with the error "no dialog".
  void Capture(const std::string& cls, bool fail = false) {
    engine::NativeBridge::RegisterClass(
        cls, [this, cls, fail](const std::string& m, const engine::NativeArgs& a) {
          calls.push_back({cls, m, a});
          engine::NativeResult r;
          r.ok = !fail;
          r.error = fail ? "no dialog" : "";
          return r;
        });
  }
  // The registered handlers hold a pointer to this fixture, so they must not stay registered after
  // it is gone. Both classes are unregistered here, whichever of them the test captured.
  ~NativeBridgeTest() override {
    engine::NativeBridge::UnregisterClass(AlertViewBindings::kClass);
    engine::NativeBridge::UnregisterClass(LNBindings::kClass);
  }
  std::vector<Call> calls;
};

TEST_F(NativeBridgeTest, DispatchSplitsAtTheFirstBar) {
  ObjCDispatcher* d = ObjCDispatcher::Instance();
  std::vector<std::string> got;
  // The returned callback copies `tag`, since the parameter is gone once `record` returns, and
  // refers to `got`, which lives as long as the test body.
  auto record = [&](const std::string& tag) {
    return [&got, tag](const std::optional<std::string>& p) {
      got.push_back(tag + ":" + (p ? "[" + *p + "]" : "none"));
    };
  };
  d->RegisterEvent("login", record("login"));
  d->RegisterEvent("refresh", record("first"));
  d->RegisterEvent("refresh", record("refresh"));  // replaces
  // Later bars belong to the payload: "login|ok|42" gives the name "login" and the payload
  // "ok|42".
  d->dispatch("login|ok|42");
  // No bar means no payload at all, while a trailing bar means an empty one. The callback can tell
  // the two apart, as "none" and "[]" show.
  d->dispatch("refresh");
  d->dispatch("refresh|");
  // Unregistered names are ignored, both when dispatching and when removing, so neither these nor
  // the "login" sent after its removal add to `got`.
  d->dispatch("unknown|x");
  d->RemoveEvent("login");
  d->RemoveEvent("never");
  d->dispatch("login|again");
  EXPECT_EQ(got, (std::vector<std::string>{"login:[ok|42]", "refresh:none", "refresh:[]"}));
}

TEST_F(NativeBridgeTest, OneDispatcherObjectReceivesNativeMessages) {
  ObjCDispatcher* a = ObjCDispatcher::Instance();
  ObjCDispatcher* b = ObjCDispatcher::Instance();
  EXPECT_EQ(a, b);
  int objects = 0;
  // Counting by name would reveal a second dispatcher object even if Instance kept returning the
  // first.
  engine().ForEachObject([&](engine::GameObject& go) { objects += go.name == "__objcdispatcher"; });
  EXPECT_EQ(objects, 1);
  EXPECT_TRUE(a->gameObject().dontDestroyOnLoad());

  std::optional<std::string> payload;
  a->RegisterEvent("push", [&](const std::optional<std::string>& p) { payload = p; });
  engine::NativeBridge::SendMessageToObject("__objcdispatcher", "dispatch", "push|hello");
  Frames(1);
  EXPECT_EQ(payload, "hello");
}

// Inside a scene build behaviours wake only once the builder is done; two parts of one scene
// asking for the dispatcher still share one, and it outlives the scene.
TEST_F(NativeBridgeTest, OneDispatcherWhenAskedTwiceDuringOneSceneBuild) {
  ObjCDispatcher* first = nullptr;
  ObjCDispatcher* second = nullptr;
  std::vector<std::string> got;
  engine().catalogue().Add("Level", [&] {
    first = ObjCDispatcher::Instance();
    // Registered between the two requests, so the delivery at the end also shows that the second
    // request did not replace the dispatcher or lose its events.
    first->RegisterEvent(
        "push", [&](const std::optional<std::string>& p) { got.push_back(p.value_or("none")); });
    second = ObjCDispatcher::Instance();
  });
  // An empty scene: after it loads, a dispatcher can only be the one carried over from "Level".
  engine().catalogue().Add("Next", [] {});
  ASSERT_TRUE(engine().StartScene("Level"));
  Frames(1);
  EXPECT_EQ(first, second);
  int objects = 0;
  engine().ForEachObject([&](engine::GameObject& go) { objects += go.name == "__objcdispatcher"; });
  EXPECT_EQ(objects, 1);
  EXPECT_EQ(ObjCDispatcher::Instance(), first);

  engine().LoadScene("Next");
  Frames(1);
  EXPECT_EQ(ObjCDispatcher::Instance(), first);
  engine::NativeBridge::SendMessageToObject("__objcdispatcher", "dispatch", "push|hello");
  Frames(1);
  EXPECT_EQ(got, (std::vector<std::string>{"hello"}));
  EXPECT_EQ(log_.Count(engine::LogLevel::Error), 0);
}

TEST_F(NativeBridgeTest, BindingsCallTheJavaMethodsWithTheirArguments) {
  Capture(AlertViewBindings::kClass);
  Capture(LNBindings::kClass);
  using V = engine::NativeValue;
  using S = std::vector<std::string>;
  AlertViewBindings::AlertBox("T", "M");
  AlertViewBindings::AlertBox("T", "M", "Yes");
  AlertViewBindings::AlertBox("T", "M", "Yes", S{"No", "Later"});
  AlertViewBindings::AlertBox("T", "M", "Yes", S{"No"}, false);
  LNBindings::CancelAllLocalNotifications();
  LNBindings::ScheduleLocalNotification("Come back", "open", 3600, "Racer");
  // The checks below index `calls` up to 5, so a wrong count has to stop the test here.
  ASSERT_EQ(calls.size(), 6u);
  EXPECT_EQ(calls[0].method, "open");
  // With just a title and a message, the button text defaults to "OK", the list of other buttons
  // is an empty value, its count is 0 and the pause flag is the boolean true.
  EXPECT_EQ(calls[0].args, (engine::NativeArgs{V("T"s), V("M"s), V("OK"s), V(), V(0), V(true)}));
  EXPECT_EQ(calls[1].args[2], V("Yes"s));
  // The list of other buttons is followed by its length, here 2 for "No" and "Later".
  EXPECT_EQ(calls[2].args,
            (engine::NativeArgs{V("T"s), V("M"s), V("Yes"s), V(S{"No", "Later"}), V(2), V(true)}));
  EXPECT_EQ(calls[3].args[5], V(0));  // the pause flag as an int
  EXPECT_EQ(calls[4].cls, LNBindings::kClass);
  EXPECT_EQ(calls[4].method, "cancelAllLocalNotifications");
  EXPECT_TRUE(calls[4].args.empty());
  EXPECT_EQ(calls[5].method, "scheduleLocalNotification");
  // The order differs from the C++ call: the title "Racer" goes first, then the text, then the
  // delay. The second argument, "open", is not passed on.
  EXPECT_EQ(calls[5].args, (engine::NativeArgs{V("Racer"s), V("Come back"s), V(3600)}));
}

TEST_F(NativeBridgeTest, NativeFailuresSurfaceAsErrors) {
  Capture(AlertViewBindings::kClass, true);
  engine::NativeResult r = AlertViewBindings::AlertBox("T", "M");
  EXPECT_FALSE(r.ok);
  // The failure is reported twice over: in the returned result and as one logged error.
  EXPECT_EQ(log_.Count(engine::LogLevel::Error), 1);
}

}  // namespace
