/*
 * Checks the easing curves as plain functions, then runs tweens on live objects. A tween is
 * started through a Tween call, refined by chained setters and moved on by Frames(n), each frame
 * being 1/60 s, so expected values follow from frame counts: 30 frames are half a second. Tweens
 * live in one shared list, which is why some tests end by checking that Tween::count() is back to
 * 0. Other tests cover pausing, cancelling, destroyed targets and chaining from a completion.
 */
#include "platform/tween.h"

#include <gtest/gtest.h>

#include "platform/time.h"
#include "platform/ui_widgets.h"
#include "support/world.h"

using namespace engine;

namespace {

class TweenTest : public testing_support::WorldTest {};

TEST(EaseTest, EveryCurveStartsAtZeroAndEndsAtOne) {
  // Curves are taken by number up to InOutBounce, so a curve placed after it in the enum needs
  // this bound moved.
  for (int i = 0; i <= static_cast<int>(Ease::InOutBounce); ++i) {
    auto ease = static_cast<Ease>(i);
    EXPECT_NEAR(Evaluate(ease, 0.0f), 0.0f, 1e-5f) << i;
    EXPECT_NEAR(Evaluate(ease, 1.0f), 1.0f, 1e-5f) << i;
  }
}

TEST(EaseTest, KnownPointsOfTheCurves) {
  // Worked points: InOutQuad at 0.25 is 2 * 0.25 * 0.25 = 0.125, and InBounce mirrors OutBounce,
  // so at 0.5 it is 1 - 0.765625 = 0.234375. OutBounce first touches 1 at 1 / 2.75, where its
  // first arc ends.
  struct Case {
    Ease ease;
    float t, expected;
  } cases[] = {
      {Ease::Linear, 0.3f, 0.3f},         {Ease::InQuad, 0.5f, 0.25f},
      {Ease::OutQuad, 0.5f, 0.75f},       {Ease::InOutQuad, 0.25f, 0.125f},
      {Ease::InOutQuad, 0.75f, 0.875f},   {Ease::OutBounce, 1 / 2.75f, 1.0f},
      {Ease::OutBounce, 0.5f, 0.765625f}, {Ease::InBounce, 0.5f, 0.234375f},
      {Ease::InCubic, 0.5f, 0.125f},      {Ease::OutSine, 0.5f, 0.70710677f},
  };
  for (const Case& c : cases) EXPECT_NEAR(Evaluate(c.ease, c.t), c.expected, 1e-4f);
  // The back curves overshoot: past the target on the way out, below the start on the way in.
  float peak = 0;
  for (float t = 0; t <= 1; t += 0.01f) peak = std::max(peak, Evaluate(Ease::OutBack, t));
  EXPECT_GT(peak, 1.05f);
  EXPECT_LT(Evaluate(Ease::InBack, 0.3f), 0.0f);
}

TEST_F(TweenTest, ScaleWaitsOutItsDelayThenFollowsTheCurveAndLandsExactly) {
  GameObject& go = GameObject::Create("Panel");
  go.transform().SetLocalScale({2, 2, 2});
  bool done = false;
  int id = Tween::Scale(go, Vector3::zero(), 0.5f)
               .SetDelay(0.25f)
               .SetEase(Ease::InQuad)
               .OnComplete([&] { done = true; })
               .id();
  // An id of 0 stands for no tween, as the failed Alpha call further down shows.
  EXPECT_NE(id, 0);
  EXPECT_TRUE(Tween::IsTweening(go));
  EXPECT_TRUE(Tween::IsTweening(id));

  // 14 frames are 0.233 s, just under the delay of 0.25 s.
  Frames(14);  // within the delay: nothing moves yet
  EXPECT_EQ(go.transform().localScale(), Vector3(2, 2, 2));
  go.transform().SetLocalScale({4, 4, 4});  // the start value is read when the delay ends

  // 30 frames in all are 0.5 s, which less the delay is 0.25 s of the 0.5 s run. InQuad gives 0.25
  // there, so the scale is 4 - 4 * 0.25 = 3; from the old start of 2 it would be 1.5.
  Frames(16);  // half the run
  float expected = 4 - 4 * Evaluate(Ease::InQuad, 0.5f);
  EXPECT_NEAR(go.transform().localScale().x, expected, 0.02f);
  EXPECT_FALSE(done);

  Frames(15);
  EXPECT_TRUE(done);
  // Compared exactly: the last step must set the target itself, not a rounded value near it.
  EXPECT_EQ(go.transform().localScale().x, 0.0f);
  EXPECT_FALSE(Tween::IsTweening(go));
  EXPECT_FALSE(Tween::IsTweening(id));
}

TEST_F(TweenTest, ATweenStartedFromACompletionContinuesFromWhereTheFirstEnded) {
  // The dialog's open: snap to 0, then bounce up to 1.
  GameObject& panel = GameObject::Create("TweenPanel");
  int secondsDone = 0;
  // 0.01 s is shorter than a frame, so the first tween ends in its first step and its callback
  // starts the second while tweens are being stepped.
  Tween::Scale(panel, Vector3::zero(), 0.01f).OnComplete([&] {
    Tween::Scale(panel, Vector3::one(), 0.25f).SetEase(Ease::OutBounce).OnComplete([&] {
      ++secondsDone;
    });
  });
  Frames(1);
  // The new tween must not move in the frame that started it.
  EXPECT_EQ(panel.transform().localScale(), Vector3::zero());
  EXPECT_TRUE(Tween::IsTweening(panel));
  Frames(1);
  // One frame is 1/60 s of 0.25 s, which is 1/15 of the way.
  EXPECT_NEAR(panel.transform().localScale().x, Evaluate(Ease::OutBounce, 1 / 15.0f), 1e-3f);
  Frames(14);
  EXPECT_EQ(secondsDone, 1);
  EXPECT_EQ(panel.transform().localScale(), Vector3::one());
}

TEST_F(TweenTest, UnscaledTweensRunWhileTheGameIsPausedAndScaledOnesWait) {
  GameObject& a = GameObject::Create("Scaled");
  GameObject& b = GameObject::Create("Unscaled");
  Tween::MoveLocal(a, {6, 0, 0}, 1.0f);
  Tween::MoveLocal(b, {6, 0, 0}, 1.0f).SetIgnoreTimeScale(true);
  Time::SetTimeScale(0);
  Frames(30);
  EXPECT_EQ(a.transform().localPosition(), Vector3::zero());
  // 30 frames of real time are half of the 1 s run, so 3 of the 6 units.
  EXPECT_NEAR(b.transform().localPosition().x, 3.0f, 1e-3f);
  Time::SetTimeScale(2);
  // 15 frames are 0.25 s of real time but 0.5 s at time scale 2. The scaled tween gets halfway, to
  // 3, while the unscaled one reaches 0.75 s, or 4.5.
  Frames(15);
  EXPECT_NEAR(a.transform().localPosition().x, 3.0f, 1e-3f);
  EXPECT_NEAR(b.transform().localPosition().x, 4.5f, 1e-3f);
}

TEST_F(TweenTest, MoveIsInWorldSpaceAndMoveLocalInTheParentsSpace) {
  GameObject& parent = GameObject::Create("Parent");
  parent.transform().SetPosition({10, 0, 0});
  GameObject& world = GameObject::Create("World");
  GameObject& local = GameObject::Create("Local");
  world.transform().SetParent(&parent.transform(), false);
  local.transform().SetParent(&parent.transform(), false);
  Tween::Move(world, {0, 0, 5}, 0.1f);
  Tween::MoveLocal(local, {0, 0, 5}, 0.1f);
  Frames(6);
  // Both tweens have the same target numbers. In world space the parent's offset of 10 is
  // cancelled out; in local space it is added.
  EXPECT_EQ(world.transform().position(), Vector3(0, 0, 5));
  EXPECT_EQ(local.transform().position(), Vector3(10, 0, 5));
}

TEST_F(TweenTest, ADestroyedTargetEndsItsTweenSilently) {
  GameObject& go = GameObject::Create("Doomed");
  bool called = false;
  Tween::Scale(go, Vector3::zero(), 0.5f).OnComplete([&] { called = true; });
  Frames(5);
  Destroy(go);
  // Runs well past the 0.5 s length, so a completion that was still pending would have shown up.
  Frames(60);
  EXPECT_FALSE(called);
  EXPECT_EQ(Tween::count(), 0);
  EXPECT_EQ(log_.Count(LogLevel::Error), 0);
}

TEST_F(TweenTest, CancelByObjectOrIdStopsWhereItStands) {
  GameObject& a = GameObject::Create("A");
  GameObject& b = GameObject::Create("B");
  int calls = 0;
  Tween::MoveLocal(a, {1, 0, 0}, 1.0f).OnComplete([&] { ++calls; });
  Tween::Scale(a, {3, 3, 3}, 1.0f).OnComplete([&] { ++calls; });
  // Adds 10 where the others add 1, so a wrong total tells which callback ran.
  int idB = Tween::MoveLocal(b, {1, 0, 0}, 1.0f).OnComplete([&] { calls += 10; }).id();
  int idKeep = Tween::Scale(b, {2, 2, 2}, 1.0f).id();
  Frames(30);
  // Cancelling by object ends both tweens of a; cancelling by id ends just one of b's two.
  Tween::Cancel(a);
  Tween::Cancel(idB);
  Vector3 aWhere = a.transform().localPosition();
  Frames(60);
  EXPECT_EQ(calls, 0);
  EXPECT_EQ(a.transform().localPosition(), aWhere);
  EXPECT_NEAR(b.transform().localPosition().x, 0.5f, 1e-3f);
  EXPECT_EQ(b.transform().localScale(), Vector3(2, 2, 2));  // the other tween of b ran on
  EXPECT_FALSE(Tween::IsTweening(idKeep));

  // Cancelling with the callback still runs it, once.
  Tween::MoveLocal(a, {9, 9, 9}, 1.0f).OnComplete([&] { ++calls; });
  Tween::Cancel(a, true);
  // A full second more, to show that the cancelled tween does not complete a second time.
  Frames(60);
  EXPECT_EQ(calls, 1);
}

TEST_F(TweenTest, AlphaFadesACanvasGroupOrAGraphic) {
  GameObject& group = GameObject::Create("Group");
  auto& cg = group.AddComponent<CanvasGroup>();
  group.AddComponent<Image>();  // the group takes precedence over the image on the object
  GameObject& label = GameObject::Create("Label");
  auto& text = label.AddComponent<Text>();
  text.color = Color(1, 0, 0, 0);
  GameObject& icon = GameObject::Create("Icon");
  auto& image = icon.AddComponent<Image>();

  Tween::Alpha(group, 0.0f, 0.5f);
  Tween::Alpha(label, 1.0f, 0.5f);
  // Passes the image itself instead of its object, so there is no search for something to fade.
  Tween::Alpha(image, 0.25f, 0.5f);
  Frames(15);
  EXPECT_NEAR(cg.alpha, 0.5f, 1e-3f);
  EXPECT_NEAR(text.color.a, 0.5f, 1e-3f);
  EXPECT_EQ(text.color.r, 1.0f);  // only the alpha moves
  Frames(15);
  EXPECT_EQ(cg.alpha, 0.0f);
  // The image beside the canvas group keeps its own alpha, so the fade is not applied twice.
  EXPECT_EQ(group.GetComponent<Image>()->color.a, 1.0f);
  EXPECT_EQ(text.color.a, 1.0f);
  EXPECT_EQ(image.color.a, 0.25f);

  GameObject& bare = GameObject::Create("Bare");
  // A refused tween still returns something to chain on: SetDelay must do no harm and the id is 0.
  EXPECT_EQ(Tween::Alpha(bare, 0.0f, 1.0f).SetDelay(1).id(), 0);
  EXPECT_TRUE(log_.Contains("Tween.Alpha: Bare has no canvas group, image or text to fade",
                            LogLevel::Error));
}

TEST_F(TweenTest, FillStaysAFractionUnderAnOvershootingCurve) {
  GameObject& star = GameObject::Create("Star");
  auto& image = star.AddComponent<Image>();
  image.fillAmount = 0;
  float highest = 0;
  // OutBack rises above 1.05 on its way, so without a limit the highest fill seen would be more
  // than 1. The value is read back from the image on each update, not taken from the callback's
  // argument.
  Tween::Fill(image, 1.0f, 0.5f).SetEase(Ease::OutBack).OnUpdate([&](float) {
    highest = std::max(highest, image.fillAmount);
  });
  Frames(31);
  EXPECT_EQ(highest, 1.0f);
  EXPECT_EQ(image.fillAmount, 1.0f);
}

TEST_F(TweenTest, TypingRevealsCharactersOverTimeKeepingMarkupWhole) {
  GameObject& go = GameObject::Create("Remarks");
  auto& label = go.AddComponent<Text>();
  label.text = "old";
  Tween::Type(label, "You have won 10", 1.5f);  // 15 characters, one every 0.1 s
  // One frame is a sixth of a character's time, so the old text is gone and nothing is shown yet.
  Frames(1);
  EXPECT_EQ(label.text, "");
  Frames(29);
  EXPECT_EQ(label.text, "You h");  // a third of the time, a third of the characters
  Frames(60);
  EXPECT_EQ(label.text, "You have won 10");

  // Rich text: tags appear at once and stay balanced; code points are never split.
  Tween::Type(label, "<b>h\xC3\xA9</b>!", 0.3f).SetRichText();
  Frames(6);
  EXPECT_EQ(label.text, "<b>h</b>");
  Frames(6);
  EXPECT_EQ(label.text, "<b>h\xC3\xA9</b>");
  Frames(6);
  EXPECT_EQ(label.text, "<b>h\xC3\xA9</b>!");
}

TEST_F(TweenTest, ValueTweensWithAndWithoutAnOwner) {
  std::vector<float> seen;
  Tween::Value(10.0f, 20.0f, 0.1f, [&](float v) { seen.push_back(v); });
  GameObject& owner = GameObject::Create("Owner");
  float owned = 0;
  Tween::Value(owner, 0.0f, 1.0f, 1.0f, [&](float v) { owned = v; });
  Frames(6);
  ASSERT_EQ(seen.size(), 6u);
  // The third of six frames is halfway from 10 to 20. One call per frame, with none at the start,
  // gives six values.
  EXPECT_NEAR(seen[2], 15.0f, 1e-3f);
  EXPECT_EQ(seen.back(), 20.0f);
  EXPECT_TRUE(Tween::IsTweening(owner));
  Destroy(owner);
  // The destruction has to take effect before the value is sampled; after that it must stay still.
  Frames(2);
  float frozen = owned;
  Frames(60);
  EXPECT_EQ(owned, frozen);
  EXPECT_EQ(Tween::count(), 0);
}

TEST_F(TweenTest, AZeroLengthTweenLandsOnItsFirstStep) {
  GameObject& go = GameObject::Create("Snap");
  bool done = false;
  Tween::Scale(go, {5, 5, 5}, 0.0f).OnComplete([&] { done = true; });
  // With no length to divide by, the tween must go straight to its end, but on the next step and
  // not inside the call that starts it.
  Frames(1);
  EXPECT_TRUE(done);
  EXPECT_EQ(go.transform().localScale(), Vector3(5, 5, 5));
}

}  // namespace
