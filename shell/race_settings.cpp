/*
 * Passes the race choices between scenes as stored settings, one key per field. Read and Store
 * handle all five fields and check none of them, so a stored race type or difficulty may be a name
 * outside the lists below; the two predicates are there to test for that.
 */
#include "shell/race_settings.h"

#include <algorithm>
#include <array>

#include "platform/settings.h"

namespace {
constexpr std::array<const char*, 7> kRaceTypes{
    "Circuit", "LapKnockout", "TimeTrial", "SpeedTrap", "Checkpoints", "Elimination", "Drift"};
constexpr std::array<const char*, 4> kDifficulties{"Custom", "Easy", "Medium", "Hard"};

template <size_t N>
bool OneOf(const std::array<const char*, N>& values, const std::string& v) {
  // Comparing with a std::string tests the text and not the pointers, and case counts: "circuit"
  // matches nothing.
  return std::any_of(values.begin(), values.end(), [&](const char* s) { return v == s; });
}
}  // namespace

bool RaceSettings::IsRaceType(const std::string& value) {
  return OneOf(kRaceTypes, value);
}
bool RaceSettings::IsAiDifficulty(const std::string& value) {
  return OneOf(kDifficulties, value);
}

RaceSettings RaceSettings::Read() {
  namespace Prefs = engine::PlayerPrefs;
  // The fresh record supplies the fallbacks, so a default is changed in the struct alone.
  RaceSettings s;
  s.PlayerVehicle = Prefs::GetString(kPlayerVehicle, s.PlayerVehicle);
  s.RaceType = Prefs::GetString(kRaceType, s.RaceType);
  s.AiDifficulty = Prefs::GetString(kAiDifficulty, s.AiDifficulty);
  s.Opponents = Prefs::GetInt(kOpponents, s.Opponents);
  s.Laps = Prefs::GetInt(kLaps, s.Laps);
  return s;
}

void RaceSettings::Store() const {
  namespace Prefs = engine::PlayerPrefs;
  Prefs::SetString(kPlayerVehicle, PlayerVehicle);
  Prefs::SetString(kRaceType, RaceType);
  Prefs::SetString(kAiDifficulty, AiDifficulty);
  Prefs::SetInt(kOpponents, Opponents);
  Prefs::SetInt(kLaps, Laps);
}

void RaceSettings::StoreTournamentRace() {
  namespace Prefs = engine::PlayerPrefs;
  // Only these three keys are written; the stored difficulty stays in force as well.
  Prefs::SetString(kRaceType, "Circuit");
  Prefs::SetInt(kOpponents, 1);
  Prefs::SetInt(kLaps, 2);
}
