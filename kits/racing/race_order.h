// The order of the racers, first to last. Racers who finished come first in the order they
// finished, then those still running by how far they have got, then those out of the race,
// the last to go out first. A race ranked by score puts everyone still in by score instead.
// Ties go to the racer further up the grid.
#pragma once

#include <vector>

namespace racing {

struct Standing {
  bool finished = false;
  float finishTime = 0;
  bool out = false;
  float outTime = 0;
  float progress = 0;
  float score = 0;
  int slot = 0;
};

// Indices into `standings`, first place first.
std::vector<int> RaceOrder(const std::vector<Standing>& standings, bool byScore);

}  // namespace racing
