/*
 * Builds the road in one pass: each patch index is turned into a list entry, spawned at LastZPos,
 * and LastZPos then moves on by ZPos for the next one.
 */
#include "endless/level_spawner.h"

#include "platform/random.h"

using namespace engine;

int EndlessLevelSpawner::EntryFor(int i, int count, int n) {
  if (i == 1) return 1;
  if (i == 0) return 0;
  if (i == count - 2) return n - 2;
  if (i == count - 1) return n - 1;
  return Random::Range(2, n - 2);
}

void EndlessLevelSpawner::LoadPatches() {
  int n = static_cast<int>(RoadPatches.size());
  if (n == 0) return;
  for (int i = 0; i < NumberOfPatches; ++i) {
    // Clamping keeps short lists valid: with one entry, patch 1 asks for entry 1 and gets 0.
    int entry = Mathf::Clamp(EntryFor(i, NumberOfPatches, n), 0, n - 1);
    SpawnPatches(RoadPatches[entry]);
  }
}

void EndlessLevelSpawner::SpawnPatches(const PatchData& patch) {
  if (patch.RoadPatch)
    Instantiate(patch.RoadPatch, Vector3(0, 0, LastZPos), Quaternion::identity(), &transform());
  LastZPos += ZPos;
}
