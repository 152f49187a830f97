// Where a race stands, and how each racer in it stands.
#pragma once

#include <string>
#include <vector>

namespace racing {

enum class RaceState {
  StartingGrid = 0,
  Racing = 1,
  Paused = 2,
  Complete = 3,
  KnockedOut = 4,
  Replay = 5
};

const char* RaceStateName(RaceState state);

// One racer's race so far. Times are race seconds, counted from GO.
struct RacerStats {
  std::string name;
  bool player = false;
  int lapsDone = 0;
  int nextCheckpoint = 0;       // index into the checkpoints, in driving order
  float lapStart = 0;           // when the current lap began
  std::vector<float> lapTimes;  // of the laps done
  float bestLap = 0;            // 0 until a lap is done
  bool finished = false;
  float finishTime = 0;
  float distanceDriven = 0;  // m, as the car went (resets not counted)
  float lineDistance = 0;    // m along the racing line, within the lap
  int resets = 0;
};

}  // namespace racing
