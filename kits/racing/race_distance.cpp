/*
 * Measures progress on an axis starting at the start line: the constructor places the gates on it,
 * and Progress picks the lap that fits a line position, then caps it at the next gate. With no
 * line or no gates, distances are 0.
 */
#include "kits/racing/race_distance.h"

#include <algorithm>
#include <cmath>

namespace racing {

RaceDistance::RaceDistance(const vehicle::RacingLine& line, const std::vector<Gate>& gates) {
  if (line.empty() || gates.empty()) return;
  length_ = line.length();
  start_ = line.Project(gates.back().centre).distance;
  for (size_t i = 0; i + 1 < gates.size(); ++i) {
    float d = line.Wrap(line.Project(gates[i].centre).distance - start_);
    // A gate projecting exactly onto the start line wraps to 0 and counts as a full lap.
    gates_.push_back(d > 0 ? d : length_);
  }
  gates_.push_back(length_);
  // In driving order each gate lies further on than the one before.
  for (size_t i = 1; i < gates_.size(); ++i) gates_[i] = std::max(gates_[i], gates_[i - 1]);
}

float RaceDistance::GateDistance(int gate) const {
  if (gates_.empty()) return 0;
  return gates_[std::clamp(gate, 0, static_cast<int>(gates_.size()) - 1)];
}

float RaceDistance::Progress(int lapsDone, int nextGate, float lineDistance,
                             std::optional<float> previous) const {
  if (length_ <= 0) return 0;
  const float base = static_cast<float>(lapsDone) * length_;
  const float lo = nextGate > 0 ? GateDistance(nextGate - 1) : 0;
  const float hi = GateDistance(nextGate);
  float rel = std::fmod(lineDistance - start_, length_);
  // fmod keeps the sign: length 1000, start 900, position 100 gives -800, then 200.
  if (rel < 0) rel += length_;
  float best = rel, miss = 1e30f;
  // On the grid, rel 990 with the first gate at 300 offers -10, 990 and 1990; -10 misses by least.
  for (float c : {rel - length_, rel, rel + length_}) {
    float m =
        previous ? std::fabs(base + c - *previous) : (c < lo ? lo - c : (c > hi ? c - hi : 0));
    if (m < miss) {
      miss = m;
      best = c;
    }
  }
  return base + std::min(best, hi);
}

}  // namespace racing
