/*
 * Stores a menu track's race settings for the race scene and decides from the progress record
 * whether a track may be raced.
 */
#include "shell/track_launch.h"

#include <string>

#include "platform/log.h"
#include "platform/settings.h"
#include "shell/game_manager.h"
#include "shell/race_settings.h"
#include "shell/save_data.h"

using namespace engine;

void ReadyTrackRace(const MenuTrack& t, int index) {
  GameManager& gm = GameManager::Instance();
  if (gm.Mode != GameManager::SelectedMode::FreeMode) {
    PlayerPrefs::SetString(RaceSettings::kRaceType, RaceTypeName(t.raceType));
    PlayerPrefs::SetString(RaceSettings::kAiDifficulty, AIDifficultyName(t.aiDifficulty));
    PlayerPrefs::SetInt(RaceSettings::kOpponents, t.aiCount);
    PlayerPrefs::SetInt(RaceSettings::kLaps, t.laps);
    Debug::Log(std::to_string(PlayerPrefs::GetInt(RaceSettings::kLaps)) + "....Laps...");
    gm.CurrentTrack = t.trackNo;
  }
  // Menu indices count from 0 and levels from 1, so index 0 becomes level 1.
  gm.CurrentLevel = index + 1;
}

bool TrackOpen(int index) {
  const SaveData* data = SaveData::Instance.get();
  if (!data || index < 0) return false;
  if (index < data->Level) return true;
  // A saved list can be shorter than the menu; an index past its end counts as locked.
  return index < static_cast<int>(data->unlockedLevel.size()) && data->unlockedLevel[index];
}
