// The kinds of race and of opponent the race settings name, and how they are stored.
#pragma once

#include <optional>
#include <string>

namespace racing {

// Stored by name in "RaceType"; numbered as the car menu numbers them.
enum class RaceType {
  Circuit = 0,
  LapKnockout = 1,
  TimeTrial = 2,
  SpeedTrap = 3,
  Checkpoints = 4,
  Elimination = 5,
  Drift = 6
};
inline constexpr int kRaceTypeCount = 7;

// Custom drives to the track's own tuning.
enum class AiDifficulty { Custom = 0, Easy = 1, Medium = 2, Hard = 3 };

const char* RaceTypeName(RaceType type);
std::optional<RaceType> ParseRaceType(const std::string& name);

const char* AiDifficultyName(AiDifficulty difficulty);
std::optional<AiDifficulty> ParseAiDifficulty(const std::string& name);
// Free mode stores the number of the difficulty button pressed: 1 Custom, 2 Easy, 3 Medium,
// 4 Hard.
std::optional<AiDifficulty> AiDifficultyFromButton(int button);

// The stored settings a race is run with, as the race reads them.
struct RaceSetup {
  static constexpr const char* kRaceTypeKey = "RaceType";
  static constexpr const char* kAiDifficultyKey = "AiDifficulty";
  static constexpr const char* kOpponentsKey = "Opponents";
  static constexpr const char* kLapsKey = "Laps";

  RaceType type = RaceType::Circuit;
  AiDifficulty difficulty = AiDifficulty::Medium;
  int opponents = 3;
  int laps = 3;

  // These values replaced by whatever of the four is stored and readable: a name for the
  // type and the difficulty, or the difficulty as free mode's number. Anything else stored
  // leaves the value as it was.
  RaceSetup WithStoredSettings() const;
};

}  // namespace racing
