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
  std::string car;
  bool player = false;
  int slot = 0;      // on the grid, 0 first
  int position = 0;  // 1 leading, in the order the race type ranks by
  int lapsDone = 0;
  int nextCheckpoint = 0;       // index into the checkpoints, in driving order
  float lapStart = 0;           // when the current lap began
  std::vector<float> lapTimes;  // of the laps done
  float bestLap = 0;            // 0 until a lap is done
  bool finished = false;
  float finishTime = 0;
  // Out of the race before the end: knocked out or eliminated.
  bool knockedOut = false;
  float knockedOutAt = 0;         // also when the player gave up
  bool gaveUp = false;            // the player, still out there long after the others were done
  float distanceDriven = 0;       // m, as the car went (resets not counted)
  float lineDistance = 0;         // m along the racing line, within the lap
  float progress = 0;             // m of the race run from the start line; negative on the grid
  float score = 0;                // speed-trap km/h summed, or drift points
  std::vector<float> trapSpeeds;  // km/h at each speed trap passed
  int resets = 0;

  bool running() const { return !finished && !knockedOut && !gaveUp; }
};

}  // namespace racing
