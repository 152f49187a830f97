/*
 * Checks small scene components one at a time: a button shown for owned cars, an activation relay,
 * a random sound player, a sign that faces the camera, and a button and a root object with special
 * setup. Several tests build their object inactive, because these components act as soon as they
 * are activated and must be configured first.
 */
#include <gtest/gtest.h>

#include <set>

#include "platform/audio.h"
#include "platform/render.h"
#include "platform/ui_widgets.h"
#include "shell/scene_root_behaviours.h"
#include "shell_fixture.h"

using engine::GameObject;

namespace {

class SceneBehavioursTest : public shell_testing::ShellTest {
 protected:
  // Provides the save record that the car button test changes through SaveData::Instance.
  SceneBehavioursTest() { LoadFresh(); }
};

TEST_F(SceneBehavioursTest, MakeBtnEnableShowsTheObjectExactlyForUnlockedCars) {
  auto& relay = GameObject::Create("BuyButton").AddComponent<OnEnableEvent>();
  SaveData::Instance->Player_Locked[2] = false;  // bought with coins
  relay.MakeBtnEnable(2);
  EXPECT_TRUE(relay.gameObject().activeSelf());
  relay.MakeBtnEnable(3);
  EXPECT_FALSE(relay.gameObject().activeSelf());
  // The call before left the object hidden, so it is shown again by hand; otherwise the check for
  // car 99 would pass even if nothing happened.
  relay.gameObject().SetActive(true);
  relay.MakeBtnEnable(99);
  EXPECT_FALSE(relay.gameObject().activeSelf()) << "an unknown car counts as locked";
}

TEST_F(SceneBehavioursTest, OnEnableEventRelaysActivation) {
  GameObject& go = GameObject::Create("Relay");
  // Inactive before the component is added, so both handlers are subscribed before the first
  // activation. On, off and on again then counts two enables and one disable.
  go.SetActive(false);
  auto& relay = go.AddComponent<OnEnableEvent>();
  int enabled = 0, disabled = 0;
  relay.Onenableevent.Subscribe([&] { ++enabled; });
  relay.Ondisableevent.Subscribe([&] { ++disabled; });
  go.SetActive(true);
  go.SetActive(false);
  go.SetActive(true);
  EXPECT_EQ(enabled, 2);
  EXPECT_EQ(disabled, 1);
  relay.Ondisableevent.Clear();  // the counters go before the scene's teardown disables it
}

TEST_F(SceneBehavioursTest, RandomSoundWithOneClipPlaysItAtTheGivenVolume) {
  GameObject& go = GameObject::Create("Horn");
  // The clip list has to be filled before activation, when the component picks a clip and starts
  // to play.
  go.SetActive(false);
  auto& sound = go.AddComponent<RandomSound>();
  auto clip = engine::MakeClip("horn", "", 0.5f);
  sound.soundClips = {clip};
  go.SetActive(true);
  ASSERT_TRUE(sound.soundSource);
  EXPECT_EQ(sound.soundSource->clip, clip);
  EXPECT_FLOAT_EQ(sound.soundSource->volume, 15.0f);
  EXPECT_FLOAT_EQ(sound.soundSource->minDistance, 5.0f);
  EXPECT_FLOAT_EQ(sound.soundSource->maxDistance, 25.0f);
  EXPECT_FALSE(sound.soundSource->loop);
  EXPECT_TRUE(sound.soundSource->isPlaying());

  GameObject& quiet = GameObject::Create("Quiet");
  quiet.SetActive(false);
  auto& silent = quiet.AddComponent<RandomSound>();
  // The wanted clip comes first of two and playOnAwake is off, so a random pick made too early
  // could select the other one.
  silent.soundClips = {clip, engine::MakeClip("other", "", 0.5f)};
  silent.playOnAwake = false;
  quiet.SetActive(true);
  EXPECT_EQ(silent.soundSource->clip, clip) << "the first clip until it plays";
  EXPECT_FALSE(silent.soundSource->isPlaying());
}

TEST_F(SceneBehavioursTest, RandomSoundPicksAmongItsClips) {
  std::set<std::string> heard;
  // With even odds, 40 draws from three clips miss one of them less than once in a million runs,
  // so the test may demand all three.
  for (int i = 0; i < 40; ++i) {
    GameObject& go = GameObject::Create("Sound");
    go.SetActive(false);
    auto& sound = go.AddComponent<RandomSound>();
    sound.soundClips = {engine::MakeClip("a", "", 1), engine::MakeClip("b", "", 1),
                        engine::MakeClip("c", "", 1)};
    go.SetActive(true);
    heard.insert(sound.soundSource->clip->name);
  }
  EXPECT_EQ(heard.size(), 3u);
}

TEST_F(SceneBehavioursTest, LookAtCanvasFacesTheMainCamera) {
  GameObject& cam = GameObject::Create("Main Camera");
  cam.tag = "MainCamera";
  cam.transform().SetPosition({10, 0, 0});
  GameObject& sign = GameObject::Create("Sign");
  auto& look = sign.AddComponent<LookAtCanvas>();
  Frames(1);
  EXPECT_EQ(look.cam.get(), &cam);
  // The sign stands at the origin and the camera at x = 10, so the direction towards it is (1, 0,
  // 0).
  engine::Vector3 f = sign.transform().forward();
  EXPECT_NEAR(f.x, 1.0f, 1e-4f);
  cam.transform().SetPosition({0, 0, -5});
  // The sign turns again on a later frame: with the camera at z = -5, forward becomes (0, 0, -1).
  Frames(1);
  EXPECT_NEAR(sign.transform().forward().z, -1.0f, 1e-4f);
}

TEST_F(SceneBehavioursTest, CustomButtonIgnoresTransparentPixelsAndAdvRootSurvivesLoads) {
  GameObject& button = GameObject::Create("Button");
  auto& image = button.AddComponent<engine::Image>();
  button.AddComponent<CustomButton>();
  Frames(1);
  // Pixels with an alpha below 0.1 do not take clicks, so the button reacts in the shape of its
  // picture.
  EXPECT_FLOAT_EQ(image.alphaHitTestMinimumThreshold, 0.1f);

  GameObject& root = GameObject::Create("AdvRoot");
  root.AddComponent<AdvRootBehaviour>();
  EXPECT_TRUE(root.dontDestroyOnLoad());
}

}  // namespace
