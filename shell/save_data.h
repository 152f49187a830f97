// The persisted progress record and its per-car entries.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/scene.h"

struct PlayerStats {
  std::string Name;
  bool Lock = true;
  bool operator==(const PlayerStats&) const = default;
};

// One car of the career template's car selection, as the scene describes it.
struct PlayerAttributes {
  std::string Name;
  std::string Info;
  engine::Ref<engine::GameObject> PlayerObject;
  int Speed = 0;
  int Handling = 0;
  int Acceleration = 0;
  bool Locked = false;
  bool UnlockThroughCoins = false;
  int CoinsPrice = 0;
};

class SaveData {
 public:
  // The current record of the process; null until the first initialisation (and for a
  // moment during a reset). Tests reset it with `SaveData::Instance.reset()`.
  static std::unique_ptr<SaveData> Instance;

  SaveData() = default;
  SaveData(bool ads, int levels, int coins, std::vector<PlayerStats> players, bool audio,
           int videoAdCount);

  // The hash record: a fresh record carrying only the current record's six covered fields
  // (RemoveAds, Level, Coins, Players, UseAudio, VideoAdCount).
  static SaveData SaveObjectCreator();

  // Longest name kept, in characters: what the name fields let a player type. A longer name
  // in a loaded file is cut to it (the name is outside the hash, so the file stays valid).
  static constexpr size_t kUserNameLimit = 16;

  // Serialised in this order.
  bool avatarPanelShown = false;
  int avatarIndex = 0;
  std::string userName = "Player";
  bool RemoveAds = false;
  bool UnlockEverything = false;
  bool UnlockCars = false;
  bool UnlockTracks = false;
  int Level = 1;
  int Coins = 10000;
  int CarControlIndex = 0;
  std::vector<PlayerStats> Players;
  std::string hashOfSaveData;  // empty: none
  bool UseAudio = true;
  int VideoAdCount = 0;
  std::vector<bool> Player_Locked{false, true, true, true, true, true};
  std::vector<bool> unlockedLevel{true,  false, false, false, false, false, false, false,
                                  false, false, false, false, false, false, false, false};
};
