/*
 * Checks both directions of the native bridge. A call going out is handed to the handler
 * registered for its class name; with none registered it is written to the log with its arguments
 * and still counts as successful. A message coming in may be sent from another thread. It names an
 * object and a message, waits until the next frame starts, and is then delivered on the thread
 * that runs the frames. Failed calls and undeliverable messages show up as errors in the captured
 * log.
 */
#include "platform/native.h"

#include <gtest/gtest.h>

#include <thread>

#include "support/world.h"

using namespace engine;

namespace {

class NativeTest : public testing_support::WorldTest {};

TEST_F(NativeTest, UnhandledCallsAreLoggedWithTheirArguments) {
  NativeResult r = NativeBridge::Call("com.talvo.AlertDialogBindings", "open", "Title", "Hello",
                                      "OK", nullptr, 0, true);
  EXPECT_TRUE(r.ok);
  EXPECT_TRUE(log_.Contains(
      "Native call com.talvo.AlertDialogBindings.open(\"Title\", \"Hello\", \"OK\", null, 0, true)",
      LogLevel::Info));
  // A list of strings is logged in brackets, and the number 1 stays 1 while the bool above is
  // written as true.
  NativeBridge::Call("com.talvo.AlertDialogBindings", "open", "T", "M", "Yes",
                     std::vector<std::string>{"No", "Later"}, 2, 1);
  EXPECT_TRUE(
      log_.Contains("Native call com.talvo.AlertDialogBindings.open(\"T\", \"M\", \"Yes\", "
                    "[\"No\", \"Later\"], 2, 1)"));
  NativeBridge::Call("com.talvo.LNBindings", "cancelAllLocalNotifications");
  EXPECT_TRUE(log_.Contains("Native call com.talvo.LNBindings.cancelAllLocalNotifications()"));
}

TEST_F(NativeTest, RegisteredHandlersTakeTheCallsOfTheirClass) {
  std::vector<std::string> seen;
  NativeBridge::RegisterClass("com.talvo.LNBindings",
                              [&](const std::string& m, const NativeArgs& a) {
                                seen.push_back(m + "/" + std::to_string(a.size()));
                                // The handler's result is handed back to the caller, so the 7
                                // comes out of Call as an int.
                                return NativeResult{true, 7, ""};
                              });
  NativeResult r = NativeBridge::Call("com.talvo.LNBindings", "scheduleLocalNotification", "Title",
                                      "Come back", 60);
  ASSERT_EQ(seen, std::vector<std::string>{"scheduleLocalNotification/3"});
  EXPECT_EQ(std::get<int>(r.value), 7);
  EXPECT_FALSE(
      log_.Contains("Native call com.talvo.LNBindings.scheduleLocalNotification(\"Title\", "
                    "\"Come back\", 60)"));

  // A failure inside the native side surfaces as an error of the call.
  NativeBridge::RegisterClass("com.talvo.LNBindings", [](const std::string&, const NativeArgs&) {
    return NativeResult{false, {}, "java.lang.ClassNotFoundException"};
  });
  // The second registration has taken the place of the first, so this call gets the failing
  // result.
  r = NativeBridge::Call("com.talvo.LNBindings", "cancelAllLocalNotifications");
  EXPECT_FALSE(r.ok);
  EXPECT_TRUE(
      log_.Contains("Native call com.talvo.LNBindings.cancelAllLocalNotifications failed: "
                    "java.lang.ClassNotFoundException",
                    LogLevel::Error));

  NativeBridge::UnregisterClass("com.talvo.LNBindings");
  NativeBridge::Call("com.talvo.LNBindings", "cancelAllLocalNotifications");
  // The failure above was logged without parentheses, so this text can come only from the call
  // made after unregistering.
  EXPECT_TRUE(log_.Contains("Native call com.talvo.LNBindings.cancelAllLocalNotifications()"));
}

struct Dispatcher : Behaviour {
  std::vector<std::string> received;
  std::vector<long long> frames;
  std::thread::id thread;
  void Awake() override {
    // The payload has to hold a std::string exactly; any_cast throws std::bad_any_cast for another
    // type.
    OnMessage("dispatch", [this](const std::any& a) {
      received.push_back(std::any_cast<std::string>(a));
      frames.push_back(Engine::Current().time().frameCount);
      thread = std::this_thread::get_id();
    });
  }
};

TEST_F(NativeTest, MessagesFromAnyThreadArriveOnTheMainThreadAtTheNextFrame) {
  GameObject& go = GameObject::Create("__objcdispatcher");
  DontDestroyOnLoad(go);
  auto& d = go.AddComponent<Dispatcher>();
  NativeBridge::Install();
  std::thread native([] {
    NativeBridge::SendMessageToObject("__objcdispatcher", "dispatch", "login|ok|42");
    NativeBridge::SendMessageToObject("__objcdispatcher", "dispatch", "refresh");
  });
  // Joining first means both messages have been sent, so an empty list shows they are held back
  // rather than late.
  native.join();
  EXPECT_TRUE(d.received.empty());  // nothing is delivered outside a frame
  Frames(1);
  EXPECT_EQ(d.received, (std::vector<std::string>{"login|ok|42", "refresh"}));
  EXPECT_EQ(d.thread, std::this_thread::get_id());

  // Posted during a frame: delivered at the start of the following one.
  struct Poster : Behaviour {
    bool once = false;
    void Update() override {
      if (once) return;
      once = true;
      NativeBridge::SendMessageToObject("__objcdispatcher", "dispatch", "refresh|");
    }
  };
  go.AddComponent<Poster>();
  // Read between frames, the counter already has the number of the coming frame. Update posts in
  // frame posted and delivery falls in posted + 1.
  long long posted = engine().time().frameCount;
  Frames(1);
  ASSERT_EQ(d.received.size(), 2u);
  Frames(1);
  ASSERT_EQ(d.received.size(), 3u);
  EXPECT_EQ(d.received.back(), "refresh|");
  EXPECT_EQ(d.frames.back(), posted + 1);
}

TEST_F(NativeTest, UndeliverableMessagesAreReported) {
  GameObject::Create("Silent");
  NativeBridge::SendMessageToObject("Nobody", "dispatch", "x");
  // The object exists here but has no handler for dispatch, which gives a different error from a
  // missing object.
  NativeBridge::SendMessageToObject("Silent", "dispatch", "y");
  Frames(1);
  EXPECT_TRUE(log_.Contains("SendMessage: object Nobody not found!", LogLevel::Error));
  EXPECT_TRUE(log_.Contains("SendMessage dispatch has no receiver!", LogLevel::Error));
}

}  // namespace
