/*
 * Drives a car over a line laid across a small level and compares the crossings it is told about
 * with the expected ones. Build assembles the level, line and car, and must run first in a test
 * because it sets the pointers the other steps use. DriveTo then moves the car in jumps, and the
 * OnCheckline handler on the car adds "front" or "back" to the crossings list. A crossing is
 * reported when a movable object with a matching mask passes the plane within the line's width
 * while its bounds are still near it.
 */
#include <gtest/gtest.h>

#include "platform/render.h"
#include "support/world.h"
#include "track/checkline.h"
#include "track/checklines_manager.h"
#include "track/level_object.h"
#include "track/level_root.h"

namespace {

using Orn::Level::Checkline;
using Orn::Level::ChecklinesManager;
using Orn::Level::LevelObject;
using Orn::Level::LevelRoot;
using Orn::Level::MovableLevelObject;

class ChecklinesTest : public testing_support::WorldTest {
 protected:
  // A line of width 4 across z = 0, a unit-box car on layer 1.
  void Build(int lineMask = -1, bool movable = true, engine::Vector3 carStart = {0, 0, -3}) {
    engine().BeginBuild();
    level = &engine::GameObject::Create("Level");
    root = &level->AddComponent<LevelRoot>();
    root->worldBoundsMin = {-100, -10, -100};
    root->worldBoundsMax = {100, 10, 100};
    level->AddComponent<ChecklinesManager>();
    auto& lineObject = engine::GameObject::Create("Finish");
    lineObject.transform().SetParent(&level->transform());
    lineObject.AddComponent<LevelObject>();
    line = &lineObject.AddComponent<Checkline>();
    line->width = 4;
    // The default of -1 has every bit set and so shares a bit with the car's mask of 1; a mask of
    // 0 shares none.
    line->layersMask = lineMask;
    car = &engine::GameObject::Create("Car");
    car->transform().SetParent(&level->transform());
    car->transform().SetPosition(carStart);
    car->AddComponent<engine::MeshRenderer>();
    LevelObject& obj =
        movable ? car->AddComponent<MovableLevelObject>() : car->AddComponent<LevelObject>();
    obj.layersMask = 1;
    // The message goes to the object that crosses, not to the line, so the handler sits on the car
    // and checks which line it was told about.
    car->AddComponent<engine::Behaviour>().OnMessage("OnCheckline", [this](const std::any& m) {
      auto msg = std::any_cast<ChecklinesManager::Message>(m);
      EXPECT_EQ(msg.checkline, line);
      crossings.push_back(msg.front ? "front" : "back");
    });
    engine().EndBuild();
    root->Initialize();
  }
  void DriveTo(engine::Vector3 p) {
    car->transform().SetPosition(p);
    Frames(2);  // whichever pass runs first, the move is seen by the next frame
  }

  engine::GameObject* level;
  LevelRoot* root;
  Checkline* line;
  engine::GameObject* car;
  std::vector<std::string> crossings;
};

TEST_F(ChecklinesTest, CrossingsAreReportedOnceWithTheirDirection) {
  Build();
  EXPECT_EQ(line->parallelAxis(), Orn::Math::OrnVector3(1, 0, 0));
  // The step from -0.5 to 0.5 is the one that passes z = 0; the steps around it stay on one side
  // and add nothing. Moving towards +z is "front", and the drive back gives "back".
  for (float z : {-1.5f, -0.5f, 0.5f, 1.5f}) DriveTo({0.5f, 0, z});
  EXPECT_EQ(crossings, (std::vector<std::string>{"front"}));
  EXPECT_TRUE(log_.Contains("Car has passed checkline Finish"));
  for (float z : {0.5f, -0.5f}) DriveTo({0.5f, 0, z});
  EXPECT_EQ(crossings, (std::vector<std::string>{"front", "back"}));
}

TEST_F(ChecklinesTest, StoppingOnThePlaneCountsAsFrontOnce) {
  Build();
  DriveTo({0, 0, -1});
  // Landing exactly on z = 0 splits the crossing over two steps. It must be neither counted twice
  // nor lost between them.
  DriveTo({0, 0, 0});
  DriveTo({0, 0, 1});
  EXPECT_EQ(crossings, (std::vector<std::string>{"front"}));
}

TEST_F(ChecklinesTest, MissesThatProduceNoMessage) {
  Build();
  DriveTo({2.3f, 0, -1});  // bounds touch the cube, but the car passes beyond the line's end
  DriveTo({2.3f, 0, 1});
  // This jump passes the plane as well, at about x = 1.7 and so inside the line's end at 2, but it
  // stops at z = -3, as far from the line as the next jump does, and stays silent for the same
  // reason.
  DriveTo({0, 0, -3});
  DriveTo({0, 0, 3});  // too fast: its bounds have already left the cube
  EXPECT_TRUE(crossings.empty());
}

TEST_F(ChecklinesTest, StillObjectsAndEmptyMasksProduceNoMessage) {
  // The car is a plain LevelObject starting right on the line, so being out of reach cannot
  // explain the silence.
  Build(-1, false, {0, 0, 0});
  DriveTo({0, 0, 1});
  DriveTo({0, 0, -1});
  EXPECT_TRUE(crossings.empty());
}

TEST_F(ChecklinesTest, MaskZeroFindsNoCandidates) {
  Build(0);
  // The step from -1 to 1 reports "front" under a full mask, which leaves the mask as the reason
  // for nothing being heard.
  DriveTo({0, 0, -1});
  DriveTo({0, 0, 1});
  EXPECT_TRUE(crossings.empty());
}

// A car put into the level after it was initialised is tracked from where it first stands:
// neither missed, nor seen coming from the origin.
TEST_F(ChecklinesTest, AnObjectThatJoinsLaterIsTrackedFromWhereItStands) {
  Build();
  engine::GameObject& late = engine::GameObject::Create("Late");
  late.transform().SetPosition({0.5f, 0, -1});
  late.AddComponent<engine::MeshRenderer>();
  late.AddComponent<MovableLevelObject>().layersMask = 1;
  std::vector<std::string> seen;
  late.AddComponent<engine::Behaviour>().OnMessage("OnCheckline", [&](const std::any& m) {
    seen.push_back(std::any_cast<ChecklinesManager::Message>(m).front ? "front" : "back");
  });
  // Two frames at rest: a track wrongly begun at the origin would show up here as a move from z =
  // 0 to -1.
  Frames(2);
  EXPECT_TRUE(seen.empty());
  late.transform().SetPosition({0.5f, 0, 1});
  Frames(2);
  EXPECT_EQ(seen, (std::vector<std::string>{"front"}));
}

}  // namespace
