/*
 * Checks what an event does when its handlers are added or removed while it is being raised.
 */
#include "platform/events.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

TEST(EventTest, HandlerUnsubscribingOthersDuringARaiseStopsThemAtOnce) {
  engine::Event<int> e;
  std::vector<int> heard;
  // Captured by reference, so the first handler reads the handle assigned below, not this 0.
  engine::EventHandle second = 0;
  engine::EventHandle first = e.Subscribe([&](int v) {
    heard.push_back(v);
    e.Unsubscribe(second);  // removes a later handler of this very raise
  });
  second = e.Subscribe([&](int v) { heard.push_back(v * 10); });
  e.Subscribe([&](int v) { heard.push_back(v * 100); });
  e.Raise(1);
  EXPECT_EQ(heard, (std::vector<int>{1, 100}));
  e.Unsubscribe(first);
  e.Raise(2);
  EXPECT_EQ(heard, (std::vector<int>{1, 100, 200}));
}

TEST(EventTest, HandlerAddedDuringARaiseWaitsForTheNextOne) {
  engine::Event<> e;
  int late = 0;
  e.Subscribe([&] { e.Subscribe([&] { ++late; }); });
  e.Raise();
  EXPECT_EQ(late, 0);
  // This raise runs the handler the first one added; the one it adds itself waits.
  e.Raise();
  EXPECT_EQ(late, 1);
}

}  // namespace
