/*
 * Exercises the static helpers behind the shell's UI: child lookup, the fading message, the
 * real-time countdown and the formatting of time spans. Tests that need objects build a small tree
 * with Make, and the timed ones advance the world with Seconds before reading back label text,
 * alpha or a callback count. Elapsed time adds up across the Seconds calls of a test, so inserting
 * or changing one shifts the checks after it.
 */
#include <gtest/gtest.h>

#include <chrono>

#include "platform/time.h"
#include "platform/tween.h"
#include "shell/helper.h"
#include "shell_fixture.h"

using engine::GameObject;
using namespace std::chrono;

namespace {

class HelperUiTest : public shell_testing::ShellTest {
 protected:
  GameObject& Make(const std::string& name, GameObject* parent = nullptr) {
    GameObject& go = GameObject::Create(name);
    if (parent) go.transform().SetParent(&parent->transform());
    return go;
  }
};

TEST_F(HelperUiTest, FindChildSearchesDepthFirstThroughInactiveDescendants) {
  GameObject& root = Make("Root");
  GameObject& a = Make("A", &root);
  GameObject& deep = Make("Target", &a);
  GameObject& b = Make("B", &root);
  Make("Target", &b);
  // With A switched off, a search that skipped inactive objects would return the other Target,
  // under B, instead of the one under A.
  a.SetActive(false);
  EXPECT_EQ(Helper::FindChild(root, "Target"), &deep) << "the first in depth-first order";
  EXPECT_EQ(Helper::FindChild(root, "Root"), &root);
  EXPECT_EQ(Helper::FindChildByName(root, "B"), &b);
  EXPECT_EQ(Helper::FindChild(root, "target"), nullptr) << "names match exactly";
  EXPECT_EQ(Helper::FindChild(a, "B"), nullptr) << "siblings are not descendants";
}

TEST_F(HelperUiTest, ShowMessageFadesInStaysAndFadesOutIgnoringTheColoursAlpha) {
  GameObject& canvas = Make("Canvas");
  canvas.AddComponent<engine::Canvas>();
  auto& label = Make("Message", &canvas).AddComponent<engine::Text>();
  Helper::ShowMessage(label, "You don't have enough currency yet!", engine::Color(1, 0, 0, 0.5f),
                      1.5f);
  EXPECT_EQ(label.text, "You don't have enough currency yet!");
  EXPECT_FLOAT_EQ(label.color.a, 0.0f);
  EXPECT_FLOAT_EQ(label.color.r, 1.0f);
  // The steps end 0.35 s, 1.65 s and 2.25 s after the call. Still opaque at 1.65 s, the label
  // shows that its 1.5 s stay does not include the fade-in.
  Seconds(0.35);
  EXPECT_FLOAT_EQ(label.color.a, 1.0f) << "full opacity whatever the colour's alpha";
  Seconds(1.3);
  EXPECT_FLOAT_EQ(label.color.a, 1.0f) << "stays for its duration";
  Seconds(0.6);
  EXPECT_FLOAT_EQ(label.color.a, 0.0f);
}

TEST_F(HelperUiTest, ShowMessageAgainIsNotHiddenByTheEarlierFadeOut) {
  auto& label = Make("Message").AddComponent<engine::Text>();
  Helper::ShowMessage(label, "first", engine::Color::white(), 0.5f);
  // 0.7 s is past the first message's 0.5 s stay, so the second call comes when the first fade-out
  // is due. Left running, that fade would lower the alpha checked a second later.
  Seconds(0.7);
  Helper::ShowMessage(label, "second", engine::Color::white(), 3.0f);
  Seconds(1.0);
  EXPECT_EQ(label.text, "second");
  EXPECT_FLOAT_EQ(label.color.a, 1.0f);
}

TEST_F(HelperUiTest, CountdownFromAStartLongAgoEndsAtOnce) {
  auto& host = Make("Host").AddComponent<engine::Behaviour>();
  int ended = 0;
  engine::Ref<engine::Text> none;
  // The callback must run inside this call, since no frame passes before the check, and the empty
  // label reference must be tolerated.
  Helper::StartRealtimeCountdown(host, Helper::Clock::now() - minutes(5), 1.9f, "{0}", none,
                                 [&] { ++ended; });
  EXPECT_EQ(ended, 1);
}

TEST_F(HelperUiTest, CountdownDropsTheMinutesFractionAndCountsRealSeconds) {
  auto& host = Make("Host").AddComponent<engine::Behaviour>();
  auto& label = Make("Label").AddComponent<engine::Text>();
  int ended = 0;
  // 1.9 minutes count as 1; 10.5 s have passed: 49 whole seconds remain.
  Helper::StartRealtimeCountdown(host, Helper::Clock::now() - milliseconds(10500), 1.9f,
                                 "Next in {0}", engine::Ref<engine::Text>(label), [&] { ++ended; });
  EXPECT_TRUE(log_.Contains("49 total seconds..."));
  // The label runs one second behind the logged total: 49 is logged, 48 is shown at once.
  EXPECT_EQ(label.text, "Next in 0:0:48");
  engine::Time::SetTimeScale(0);  // real time, not game time
  Seconds(1.0);
  EXPECT_EQ(label.text, "Next in 0:0:47");
  Seconds(47.5);  // 48.5 s in: the last whole second is still running
  EXPECT_EQ(ended, 0);
  Seconds(1.0);
  EXPECT_EQ(ended, 1);
}

TEST_F(HelperUiTest, SpanTextLeavesOutDaysAndPadding) {
  // 26 hours lose a whole day and leave 2.
  EXPECT_EQ(Helper::SpanText(hours(26) + minutes(5) + seconds(9)), "2:5:9");
  EXPECT_EQ(Helper::Format("{0} left ({0})", "1:2:3"), "1:2:3 left (1:2:3)");
}

}  // namespace
