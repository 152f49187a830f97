// The six missions: where each is driven and what it asks. The level scene builds its
// objects from these; the level selection shows their titles.
#pragma once

#include <vector>

namespace content {

struct MissionObjective {
  const char* instruction;
  float ahead;         // metres along the racing line from the level's start
  const char* marker;  // what the finish point looks like: "gate", "bay" or "station"
};

struct MissionItem {
  const char* kind;  // "cones", "barrels", "station", "truck"
  float ahead;       // metres along the racing line from the level's start
  float side;        // metres right of the line (negative: left)
};

struct MissionLevel {
  const char* title;
  int track;             // circuit number, 1..4; the level starts on its grid slot 1
  int minutes, seconds;  // 0:00 for no time limit
  std::vector<MissionObjective> objectives;
  std::vector<MissionItem> items;
  // Coin tiers by percent of the time left: {min, max, coins}.
  struct Tier {
    int minTime, maxTime, coins;
  };
  std::vector<Tier> tiers;
};

inline constexpr int kMissionCount = 6;
const std::vector<MissionLevel>& MissionLevels();

}  // namespace content
