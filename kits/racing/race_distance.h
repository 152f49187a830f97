// How far into the race a racer is, in metres from the start line, from the laps and gates
// it has counted and where it is along the racing line. The gates settle which lap a place
// on the line belongs to (the grid lies behind the start line, on no lap yet), and a racer
// is never credited beyond the next gate it has yet to pass, so cutting a corner past a
// checkpoint gains no place.
#pragma once

#include <optional>
#include <vector>

#include "kits/racing/lap_counter.h"
#include "kits/vehicle/racing_line.h"

namespace racing {

class RaceDistance {
 public:
  RaceDistance() = default;
  // The gates in driving order, the last on the start line.
  RaceDistance(const vehicle::RacingLine& line, const std::vector<Gate>& gates);

  float lapLength() const { return length_; }
  // Where the start line lies along the racing line.
  float startLine() const { return start_; }
  // Metres past the start line at which gate `gate` lies, in (0, lapLength]; the start line
  // itself is the lap's end.
  float GateDistance(int gate) const;
  // `lineDistance` is along the racing line (as RacingLine::Project gives it). Which lap a
  // place on the line belongs to is the one nearest the racer's `previous` progress when
  // there is one (a racer moves on a little each step), else the one between the gates it
  // has passed and the next.
  float Progress(int lapsDone, int nextGate, float lineDistance,
                 std::optional<float> previous = std::nullopt) const;

 private:
  float length_ = 0;
  float start_ = 0;
  std::vector<float> gates_;
};

}  // namespace racing
