// Points for sliding. Each step a car slides (its path at least `minAngle` off its heading,
// at `minSpeed` or faster) the slide earns slip angle (degrees) × speed (km/h) × seconds /
// 10. A slide held on builds a combo: one more multiple every `comboStep` seconds, up to
// `maxCombo`. A slide ends once the car has gripped again for `endGap` seconds, and its
// points are banked times its combo; a slide that turns into a spin (past `maxAngle`) loses
// them.
#pragma once

namespace racing {

class DriftScorer {
 public:
  float minAngle = 8;   // degrees
  float maxAngle = 80;  // degrees
  float minSpeed = 8;   // m/s
  float comboStep = 1.5f;
  int maxCombo = 5;
  float endGap = 0.6f;

  void Step(float slipDegrees, float speed, float dt);
  // Banks the slide in progress, as at the end of the race.
  void Bank();

  float score() const { return score_; }  // banked
  float slide() const { return slide_; }  // points of the slide in progress, before its combo
  int combo() const;                      // of the slide in progress; 1 with none
  int bestCombo() const { return bestCombo_; }
  bool sliding() const { return sliding_; }

 private:
  float score_ = 0, slide_ = 0, held_ = 0, gap_ = 0;
  int bestCombo_ = 0;
  bool sliding_ = false;
};

}  // namespace racing
