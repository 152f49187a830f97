// Laps from a loop of gates: a lap is every gate passed in order, forwards, the last one
// being the start/finish line. Crossing a gate out of turn, or backwards, counts for nothing,
// so reversing over the line or cutting past a gate never makes a lap.
#pragma once

#include <vector>

#include "platform/math.h"

namespace racing {

// A line across the road, crossed forwards along `forward`.
struct Gate {
  engine::Vector3 centre;
  engine::Vector3 forward;  // level, unit
  float halfWidth = 10;     // m either side of the centre
};

class LapCounter {
 public:
  LapCounter() = default;
  // In driving order; the last is the start/finish line.
  explicit LapCounter(std::vector<Gate> gates);

  enum class Passed { Nothing, Gate, Lap };
  struct Crossing {
    Passed what = Passed::Nothing;
    float fraction = 0;  // where along the move the gate was crossed, 0..1
  };
  // The car moved from `from` to `to` in one step.
  Crossing Move(engine::Vector3 from, engine::Vector3 to);

  bool empty() const { return gates_.empty(); }
  int laps() const { return laps_; }
  int nextGate() const { return next_; }
  int gateCount() const { return static_cast<int>(gates_.size()); }
  const std::vector<Gate>& gates() const { return gates_; }

 private:
  std::vector<Gate> gates_;
  int next_ = 0;
  int laps_ = 0;
};

}  // namespace racing
