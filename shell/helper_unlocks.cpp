/*
 * Changes the unlock fields of the progress record and saves after each operation;
 * SaveData::Instance must exist before a call.
 */
#include "shell/helper.h"

#include "shell/kbr_save_load.h"
#include "shell/save_data.h"

void Helper::RemoveAds() {
  SaveData::Instance->RemoveAds = true;
  Kbr_SaveLoad::SaveProgress();
}

void Helper::UnlockAllLevels(int levels) {
  // Overwrites the stored level, whether higher or lower.
  SaveData::Instance->Level = levels;
  Kbr_SaveLoad::SaveProgress();
}

void Helper::UnlockAllPlayers() {
  for (PlayerStats& p : SaveData::Instance->Players) p.Lock = false;
  Kbr_SaveLoad::SaveProgress();
}

void Helper::UnlockEverything(int levels) {
  RemoveAds();
  UnlockAllPlayers();
  UnlockAllLevels(levels);
}
