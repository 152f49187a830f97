/*
 * Step gathers points while the car slides, and the slide ends either in Bank, which adds them to
 * the score, or in a spin, which drops them.
 */
#include "kits/racing/drift_scorer.h"

#include <algorithm>

namespace racing {

int DriftScorer::combo() const {
  if (!sliding_) return 1;
  return std::min(maxCombo, 1 + static_cast<int>(held_ / comboStep));
}

void DriftScorer::Bank() {
  if (sliding_) {
    int c = combo();
    score_ += slide_ * static_cast<float>(c);
    bestCombo_ = std::max(bestCombo_, c);
  }
  sliding_ = false;
  slide_ = held_ = gap_ = 0;
}

void DriftScorer::Step(float slip, float speed, float dt) {
  if (slip > maxAngle && speed >= minSpeed * 0.5f) {
    // A spin: the slide it came from is lost.
    sliding_ = false;
    slide_ = held_ = gap_ = 0;
    return;
  }
  if (slip >= minAngle && speed >= minSpeed) {
    sliding_ = true;
    gap_ = 0;
    held_ += dt;
    // 3.6 turns m/s into km/h: 20 degrees at 10 m/s for 0.5 s earns 36 points.
    slide_ += slip * speed * 3.6f * dt / 10.0f;
    return;
  }
  if (!sliding_) return;
  gap_ += dt;
  if (gap_ >= endGap) Bank();
}

}  // namespace racing
