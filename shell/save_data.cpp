/*
 * Holds the process-wide record and builds reduced copies of it, whose uncovered fields keep their
 * defaults.
 */
#include "shell/save_data.h"

std::unique_ptr<SaveData> SaveData::Instance;

SaveData::SaveData(bool ads, int levels, int coins, std::vector<PlayerStats> players, bool audio,
                   int videoAdCount)
    : SaveData() {
  Level = levels;
  Coins = coins;
  Players = std::move(players);
  RemoveAds = ads;
  UseAudio = audio;
  VideoAdCount = videoAdCount;
}

SaveData SaveData::SaveObjectCreator() {
  // Without a current record the defaults are used, such as level 1.
  const SaveData& current = Instance ? *Instance : SaveData();
  return SaveData(current.RemoveAds, current.Level, current.Coins, current.Players,
                  current.UseAudio, current.VideoAdCount);
}
