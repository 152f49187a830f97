// Road layout, the treadmill and environment zones.
#include <gtest/gtest.h>

#include <set>

#include "endless/environment_regenerator.h"
#include "endless/fog_changer.h"
#include "endless/level_spawner.h"
#include "platform/physics.h"
#include "platform/render.h"
#include "support/world.h"

using namespace engine;

namespace {

using EnvironmentTest = testing_support::WorldTest;

// With eight patches and six entries the first two patches take entries 0 and 1 and the last two
// take 4 and 5, which leaves 2 and 3 for the middle. With five entries only entry 2 is left, so
// the draw has a single outcome.
TEST_F(EnvironmentTest, LayoutFixesBothEndsAndDrawsTheMiddle) {
  std::set<int> middles;
  for (int run = 0; run < 50; ++run) {
    std::vector<int> picks;
    for (int i = 0; i < 8; ++i) picks.push_back(EndlessLevelSpawner::EntryFor(i, 8, 6));
    EXPECT_EQ(picks[0], 0);
    EXPECT_EQ(picks[1], 1);
    EXPECT_EQ(picks[6], 4);
    EXPECT_EQ(picks[7], 5);
    for (int i = 2; i < 6; ++i) middles.insert(picks[i]);
    for (int i = 2; i < 6; ++i) EXPECT_EQ(EndlessLevelSpawner::EntryFor(i, 8, 5), 2);
  }
  // Fifty runs of four middle patches make 200 draws, enough for both entries to turn up.
  EXPECT_EQ(middles, (std::set<int>{2, 3}));
}

// Five entries leave just entry 2 for the middle, so the order of all six patches is fixed and can
// be checked without regard to the random draw.
TEST_F(EnvironmentTest, SpawnerLaysPatchesAtItsSpacing) {
  GameObject& root = GameObject::Create("Spawner");
  auto& spawner = root.AddComponent<EndlessLevelSpawner>();
  std::vector<std::pair<int, float>> made;
  for (int e = 0; e < 5; ++e)
    spawner.RoadPatches.push_back({Prefab{"P" + std::to_string(e),
                                          [e, &made](GameObject& go) {
                                            // The builder runs after the loop has ended, so it
                                            // holds its own copy of e; made outlives it and is
                                            // taken by reference.
                                            made.push_back({e, go.transform().position().z});
                                          }},
                                   PatchData::PatchCategorie::NormalPatch});
  spawner.NumberOfPatches = 6;
  spawner.ZPos = 50;
  spawner.LastZPos = -20;
  Frames(1);
  ASSERT_EQ(made.size(), 6u);
  const int entries[] = {0, 1, 2, 2, 3, 4};
  for (int i = 0; i < 6; ++i) {
    EXPECT_EQ(made[i].first, entries[i]);
    EXPECT_FLOAT_EQ(made[i].second, -20 + 50.0f * i);
  }
  EXPECT_EQ(root.transform().childCount(), 6);
  // LastZPos ends on the next free place: -20 + 6 * 50 = 280.
  EXPECT_FLOAT_EQ(spawner.LastZPos, 280);
}

// The triggers in ends follow the creation order: index 0 belongs to the patch at z 100, index 1
// to the one at 0 and index 2 to the one at 200.
TEST_F(EnvironmentTest, LeavingAnEndTriggerMovesTheRearmostPatchToTheFront) {
  GameObject& road = GameObject::Create("Road");
  auto& treadmill = road.AddComponent<EnvironmentRegenerator>();
  treadmill.patchLengthZ = 100;
  std::vector<PatchEndTrigger*> ends;
  for (float z : {100.0f, 0.0f, 200.0f}) {  // out of order on purpose: it sorts
    GameObject& patch = GameObject::Create("Patch");
    patch.transform().SetParent(&road.transform(), false);
    patch.transform().SetPosition({0, 0, z});
    GameObject& end = GameObject::Create("End");
    end.transform().SetParent(&patch.transform(), false);
    ends.push_back(&end.AddComponent<PatchEndTrigger>());
    treadmill.patches.push_back(&patch.transform());
  }
  GameObject& car = GameObject::Create("Car");
  car.tag = "Player";
  GameObject& part = GameObject::Create("Bumper");  // a collider below the tagged root counts
  part.transform().SetParent(&car.transform(), false);
  auto& bumper = part.AddComponent<BoxCollider>();
  GameObject& stranger = GameObject::Create("Other");
  auto& strangerBox = stranger.AddComponent<BoxCollider>();
  Frames(1);

  // A collider that does not belong to the car leaves the road as it is.
  ends[1]->OnTriggerExit(strangerBox);
  EXPECT_EQ(treadmill.regenerations(), 0);
  ends[1]->OnTriggerExit(bumper);
  // The positions are compared as a sorted set, so the check does not depend on the order the
  // treadmill keeps its patches in.
  std::multiset<float> zs;
  for (auto& p : treadmill.patches) zs.insert(p->position().z);
  // The patch at 0 moves one patch length beyond the front one: 200 + 100 = 300.
  EXPECT_EQ(zs, (std::multiset<float>{100, 200, 300}));
  ends[0]->OnTriggerExit(bumper);
  zs.clear();
  for (auto& p : treadmill.patches) zs.insert(p->position().z);
  // Now the patch at 100 is the rearmost and goes to 300 + 100 = 400.
  EXPECT_EQ(zs, (std::multiset<float>{200, 300, 400}));
}

TEST_F(EnvironmentTest, ZoneSwitchesLightingAtOnceAndFadesFog) {
  EXPECT_EQ(FogChanger::LightIndexFor(EnvPatchType::Jungle), 2);
  EXPECT_EQ(FogChanger::LightIndexFor(EnvPatchType::City), 0);
  EXPECT_EQ(FogChanger::LightIndexFor(EnvPatchType::Bridge), 3);
  EXPECT_EQ(FogChanger::LightIndexFor(EnvPatchType::NewDesert), 0);
  EXPECT_EQ(FogChanger::LightIndexFor(EnvPatchType::Beach), 1);

  GameObject& cam = GameObject::Create("Camera");
  auto& camera = cam.AddComponent<Camera>();
  GameObject& zone = GameObject::Create("Zone");
  auto& changer = zone.AddComponent<FogChanger>();
  changer._camera = &camera;
  changer.NextPatch = EnvPatchType::Beach;
  // Four entries cover the light indices 0 to 3 checked above; all share a blue fog, so the fade's
  // target is the same whichever is chosen.
  for (int i = 0; i < 4; ++i) {
    GameObject& sun = GameObject::Create("Sun" + std::to_string(i));
    sun.AddComponent<Light>();
    changer.Environmentlights.push_back({"sky" + std::to_string(i), &sun, true, Color(0, 0, 1, 1)});
  }
  RenderSettings::Current().fogColor = Color(1, 0, 0, 1);
  GameObject& car = GameObject::Create("Car");
  car.tag = "Player";
  auto& box = car.AddComponent<BoxCollider>();
  Frames(1);

  changer.OnTriggerEnter(box);
  // Beach maps to index 1, so that sun alone stays on, and at once, with no frame in between.
  for (int i = 0; i < 4; ++i) EXPECT_EQ(changer.Environmentlights[i].Light->activeSelf(), i == 1);
  EXPECT_EQ(RenderSettings::Current().skybox, "sky1");
  EXPECT_EQ(RenderSettings::Current().sun.get(),
            changer.Environmentlights[1].Light->GetComponent<Light>());
  // The first step uses the frame time of the entry frame (0 before any frame ran here).
  Frames(1);
  Color after = RenderSettings::Current().fogColor;
  // The fog goes from red to blue at a rate of 5 per second: one 1/60 s frame moves it by about
  // 0.083, to a red of 0.917 and a blue of 0.083.
  EXPECT_NEAR(after.r, 1 - 5.0f / 60, 0.02f);
  EXPECT_NEAR(after.b, 5.0f / 60, 0.02f);
  EXPECT_EQ(camera.backgroundColor, after);
  Seconds(5);
  // After five seconds the fade must have arrived at the target colour, not just come near it.
  EXPECT_EQ(RenderSettings::Current().fogColor, Color(0, 0, 1, 1));
}

}  // namespace
