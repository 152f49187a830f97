// The race configuration the car menu and the bracket screen hand to the race scene through
// stored settings.
#pragma once

#include <string>

struct RaceSettings {
  static constexpr const char* kPlayerVehicle = "PlayerVehicle";
  static constexpr const char* kRaceType = "RaceType";
  static constexpr const char* kAiDifficulty = "AiDifficulty";
  static constexpr const char* kOpponents = "Opponents";
  static constexpr const char* kLaps = "Laps";

  // "Circuit", "LapKnockout", "TimeTrial", "SpeedTrap", "Checkpoints", "Elimination", "Drift".
  static bool IsRaceType(const std::string& value);
  // "Custom", "Easy", "Medium", "Hard".
  static bool IsAiDifficulty(const std::string& value);

  std::string PlayerVehicle;
  std::string RaceType = "Circuit";
  std::string AiDifficulty = "Medium";
  int Opponents = 0;
  int Laps = 0;

  // Whatever is stored, with these defaults for missing keys.
  static RaceSettings Read();
  void Store() const;
  // A tournament race: "Circuit", one opponent, two laps (the vehicle is left as stored).
  static void StoreTournamentRace();
};
