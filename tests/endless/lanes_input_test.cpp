// Lanes and the lane-command input.
#include <gtest/gtest.h>

#include <vector>

#include "endless/input_manager.h"
#include "endless/lane_manager.h"
#include "support/world.h"

using namespace engine;

namespace {

class LanesTest : public testing_support::WorldTest {
 protected:
  // Builds a manager with count lanes 3.5 apart along x, starting at x 0. Each call makes another
  // manager, which the test for a second one relies on.
  LaneManager& MakeLanes(int count) {
    GameObject& root = GameObject::Create("Lanes");
    auto& lanes = root.AddComponent<LaneManager>();
    for (int i = 0; i < count; ++i) {
      GameObject& lane = GameObject::Create("Lane" + std::to_string(i));
      lane.transform().SetPosition({i * 3.5f, 0, 0});
      lanes.totalLanes.push_back(&lane.transform());
    }
    return lanes;
  }
};

TEST_F(LanesTest, SwitchesStopAtTheEdges) {
  LaneManager& lanes = MakeLanes(5);
  EXPECT_EQ(LaneManager::Instance(), &lanes);
  // No lane has been chosen yet: five lanes start in the middle one, index 2.
  EXPECT_EQ(lanes.CurrentLaneIndex(), 2);
  // The first switch goes from 2 to 1, the second to 0, and the third has nowhere to go and
  // returns lane 0 again.
  lanes.SwitchToLeftLane();
  EXPECT_EQ(lanes.SwitchToLeftLane(), lanes.totalLanes[0].get());
  EXPECT_EQ(lanes.SwitchToLeftLane(), lanes.totalLanes[0].get());
  EXPECT_EQ(lanes.CurrentLaneIndex(), 0);
  lanes.currentLane = 4;
  EXPECT_EQ(lanes.SwitchToRightLane(), lanes.totalLanes[4].get());
  EXPECT_EQ(lanes.CurrentLaneIndex(), 4);
}

TEST_F(LanesTest, SecondManagerDoesNotReplaceTheLiveOne) {
  LaneManager& first = MakeLanes(3);
  MakeLanes(3);
  EXPECT_EQ(LaneManager::Instance(), &first);
  Destroy(first.gameObject());
  Frames(1);
  // The second manager is still alive, yet it does not move up when the first one goes.
  EXPECT_EQ(LaneManager::Instance(), nullptr);
}

// From an edge there is only one way to go: 0 leads to 1 and 4 leads to 3. From the middle lane
// about one switch in three goes left.
TEST_F(LanesTest, AutoSwitchLeavesEdgesInwardsAndPrefersRight) {
  LaneManager& lanes = MakeLanes(5);
  lanes.currentLane = 0;
  lanes.AutoSwitchLaneRandomly();
  EXPECT_EQ(lanes.currentLane, 1);
  lanes.currentLane = 4;
  lanes.AutoSwitchLaneRandomly();
  EXPECT_EQ(lanes.currentLane, 3);
  int left = 0;
  for (int i = 0; i < 3000; ++i) {
    lanes.currentLane = 2;
    lanes.AutoSwitchLaneRandomly();
    if (lanes.currentLane == 1) ++left;
  }
  // Over 3000 tries the share strays by about 0.009 as a standard deviation, so 0.04 leaves more
  // than four of them.
  EXPECT_NEAR(left / 3000.0, 1.0 / 3, 0.04);
}

using Edges = InputManager::Edges;
// The flags are pressed in this frame, released in this frame and held; a press therefore counts
// as held too.
constexpr Edges kPress{true, false, true}, kHeld{false, false, true}, kRelease{false, true, false},
    kIdle{};

class InputTest : public testing_support::WorldTest {
 protected:
  InputManager& input = GameObject::Create("Input").AddComponent<InputManager>();
};

TEST_F(InputTest, HeldDirectionRepeatsEveryTenthOfASecondFromThePress) {
  const float dt = 1.0f / 60;
  // An idle sample comes first, so the press is a fresh one and not a key already held when the
  // scene starts, which waits longer.
  input.Sample(kIdle, kIdle, dt);
  input.Sample(kIdle, kPress, dt);
  EXPECT_TRUE(input.Right());
  EXPECT_FALSE(input.Left());
  std::vector<int> repeatFrames;
  // 21 frames fit three repeats either way: at 6, 12 and 18 or at 7, 14 and 21. A fourth would
  // come at 24 at the earliest.
  for (int frame = 1; frame <= 21; ++frame) {  // 0.35 s held after the press
    input.Sample(kIdle, kHeld, dt);
    if (input.Right()) repeatFrames.push_back(frame);
  }
  // About every 0.1 s (six frames, seven when the float countdown lands a hair above 0).
  ASSERT_EQ(repeatFrames.size(), 3u);
  EXPECT_GE(repeatFrames[0], 6);
  EXPECT_LE(repeatFrames[0], 7);
  EXPECT_EQ(repeatFrames[1] - repeatFrames[0], repeatFrames[0]);
  EXPECT_EQ(repeatFrames[2] - repeatFrames[1], repeatFrames[0]);
  input.Sample(kIdle, kRelease, dt);
  EXPECT_FALSE(input.Right());
}

TEST_F(InputTest, PressAgainSoonAfterReleaseCommandsAtOnce) {
  const float dt = 1.0f / 60;
  input.Sample(kPress, kIdle, dt);
  EXPECT_TRUE(input.Left());
  input.Sample(kHeld, kIdle, dt);
  EXPECT_FALSE(input.Left());
  input.Sample(kRelease, kIdle, dt);
  // Only three frames, 0.05 s, after the first press, so the tenth of a second is not over yet; a
  // new press must not wait for the rest of it.
  input.Sample(kPress, kIdle, dt);
  EXPECT_TRUE(input.Left());
}

TEST_F(InputTest, KeyHeldAtSceneStartWaitsHalfASecond) {
  const float dt = 0.0625f;  // exact in binary: 0.5 s is eight frames
  int frames = 0;
  do {
    input.Sample(kHeld, kIdle, dt);
    ++frames;
  } while (!input.Left() && frames < 100);
  // The press itself was never seen, only the held state. The limit of 100 in the loop makes a
  // command that never comes fail here instead of hanging.
  EXPECT_EQ(frames, 8);
}

TEST_F(InputTest, KeyboardOrVirtualButtonsOnlyOneSourceCounts) {
  InputState& in = engine().input();
  Frames(1);
  in.QueueKey(KeyCode::RightArrow, true);
  Frames(1);
  EXPECT_TRUE(input.Right());
  in.QueueKey(KeyCode::RightArrow, false);
  Frames(1);

  // From here on the arrow keys must be ignored and the virtual buttons count instead.
  input.keyboardControls = false;
  in.QueueKey(KeyCode::LeftArrow, true);
  Frames(1);
  EXPECT_FALSE(input.Left());
  in.QueueKey(KeyCode::LeftArrow, false);
  in.QueueButton("LEFT", true);
  Frames(1);
  EXPECT_TRUE(input.Left());
  Frames(1);
  EXPECT_FALSE(input.Left());  // a command lasts one frame
}

// A quick tap can go down and up between two frames (a slow frame in the window, or the
// on-screen arrows, which raise and release their button at once): it still commands, the
// same way for either direction.
TEST_F(InputTest, TapWithinOneFrameCommandsEitherWay) {
  // Each row uses either the key or the button; keyboard tells which, and the other field is just
  // a filler.
  struct Tap {
    const char* name;
    bool keyboard;
    KeyCode key;
    const char* button;
    bool left;
  };
  const Tap taps[] = {
      {"left arrow", true, KeyCode::LeftArrow, "", true},
      {"right arrow", true, KeyCode::RightArrow, "", false},
      {"LEFT button", false, KeyCode::None, "LEFT", true},
      {"RIGHT button", false, KeyCode::None, "RIGHT", false},
  };
  InputState& in = engine().input();
  for (const Tap& t : taps) {
    SCOPED_TRACE(t.name);
    input.keyboardControls = t.keyboard;
    // Switches the source and lets a frame pass, so the tap is the first input read from it.
    Frames(1);
    if (t.keyboard) {
      in.QueueKey(t.key, true);
      in.QueueKey(t.key, false);
    } else {
      in.QueueButton(t.button, true);
      in.QueueButton(t.button, false);
    }
    Frames(1);
    EXPECT_EQ(input.Left(), t.left);
    // The opposite direction must stay silent, so a tap never gives both commands.
    EXPECT_EQ(input.Right(), !t.left);
    Frames(1);
    EXPECT_FALSE(input.Left());
    EXPECT_FALSE(input.Right());
  }
}

}  // namespace
