/*
 * Converts race types and difficulties to and from their stored names, and lays the stored player
 * settings over a RaceSetup. Both directions share one name table per enum, so a name written here
 * reads back as the same value. An unknown name parses to an empty optional, which is how
 * WithStoredSettings knows to leave a field alone.
 */
#include "kits/racing/race_type.h"

#include <array>

#include "platform/settings.h"

namespace racing {

namespace {
// Indexed by the enum's value, so the order must follow RaceType. A name too few would leave a
// null pointer at the end, which the string comparison in ParseRaceType cannot take.
constexpr std::array<const char*, kRaceTypeCount> kTypeNames{
    "Circuit", "LapKnockout", "TimeTrial", "SpeedTrap", "Checkpoints", "Elimination", "Drift"};
constexpr std::array<const char*, 4> kDifficultyNames{"Custom", "Easy", "Medium", "Hard"};
}  // namespace

const char* RaceTypeName(RaceType type) {
  int i = static_cast<int>(type);
  return i >= 0 && i < kRaceTypeCount ? kTypeNames[i] : "Circuit";
}

std::optional<RaceType> ParseRaceType(const std::string& name) {
  for (int i = 0; i < kRaceTypeCount; ++i)
    if (name == kTypeNames[i]) return static_cast<RaceType>(i);
  return std::nullopt;
}

const char* AiDifficultyName(AiDifficulty difficulty) {
  int i = static_cast<int>(difficulty);
  return i >= 0 && i < 4 ? kDifficultyNames[i] : "Medium";
}

std::optional<AiDifficulty> ParseAiDifficulty(const std::string& name) {
  for (int i = 0; i < 4; ++i)
    if (name == kDifficultyNames[i]) return static_cast<AiDifficulty>(i);
  return std::nullopt;
}

std::optional<AiDifficulty> AiDifficultyFromButton(int button) {
  // The 0 that WithStoredSettings passes as the default for a missing number is turned away here,
  // so the difficulty stays as it was.
  if (button < 1 || button > 4) return std::nullopt;
  return static_cast<AiDifficulty>(button - 1);
}

RaceSetup RaceSetup::WithStoredSettings() const {
  namespace Prefs = engine::PlayerPrefs;
  RaceSetup s = *this;
  if (auto t = ParseRaceType(Prefs::GetString(kRaceTypeKey))) s.type = *t;
  if (auto d = ParseAiDifficulty(Prefs::GetString(kAiDifficultyKey))) s.difficulty = *d;
  // GetInt reads only a stored number, GetString only a stored text: one of the two is empty.
  else if (auto b = AiDifficultyFromButton(Prefs::GetInt(kAiDifficultyKey, 0)))
    s.difficulty = *b;
  if (Prefs::HasKey(kOpponentsKey)) s.opponents = Prefs::GetInt(kOpponentsKey, s.opponents);
  if (Prefs::HasKey(kLapsKey)) s.laps = Prefs::GetInt(kLapsKey, s.laps);
  return s;
}

}  // namespace racing
