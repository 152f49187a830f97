// Lays out a chain of road patches once: fixed first, second, second-last and last patches,
// random ones in between.
#pragma once

#include <vector>

#include "platform/scene.h"

struct PatchData {
  enum class PatchCategorie : int {
    FirstPatch = 0,
    SecondPatch = 1,
    NormalPatch = 2,
    SecondLastPatch = 3,
    LastPatch = 4
  };
  engine::Prefab RoadPatch;
  // A label only: the layout picks entries by their place in the list.
  PatchCategorie PatchType = PatchCategorie::NormalPatch;
};

class EndlessLevelSpawner : public engine::Behaviour {
 public:
  int NumberOfPatches = 0;
  float ZPos = 100;
  float LastZPos = 0;
  std::vector<PatchData> RoadPatches;

  // The list entry for patch i of `count` in a list of n entries (n >= 5 for random middles).
  static int EntryFor(int i, int count, int n);

  void LoadPatches();
  void SpawnPatches(const PatchData& patch);
  void Start() override { LoadPatches(); }
};
