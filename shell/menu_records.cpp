/*
 * Maps race types and AI difficulties to fixed string literals, which callers must not free. The
 * switches have no default label; a value outside the enum, such as a bad cast, drops through to
 * "Circuit" or "Medium".
 */
#include "shell/menu_records.h"

const char* RaceTypeName(RaceType type) {
  switch (type) {
    case RaceType::Circuit:
      return "Circuit";
    case RaceType::LapKnockout:
      return "LapKnockout";
    case RaceType::TimeTrial:
      return "TimeTrial";
    case RaceType::SpeedTrap:
      return "SpeedTrap";
    case RaceType::Checkpoints:
      return "Checkpoints";
    case RaceType::Elimination:
      return "Elimination";
    case RaceType::Drift:
      return "Drift";
  }
  return "Circuit";
}

const char* AIDifficultyName(AIDifficulty difficulty) {
  switch (difficulty) {
    case AIDifficulty::Custom:
      return "Custom";
    case AIDifficulty::Easy:
      return "Easy";
    case AIDifficulty::Medium:
      return "Medium";
    case AIDifficulty::Hard:
      return "Hard";
  }
  return "Medium";
}
