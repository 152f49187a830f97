// The records a level scene authors for its career level controller: the levels with their
// spawn points, items, objectives, time limits and reward tiers, the selectable cars, the
// dialogs and the sounds.
#pragma once

#include <string>
#include <vector>

#include "platform/audio.h"
#include "platform/scene.h"
#include "platform/ui_widgets.h"

struct PlayerSpawn {
  engine::Ref<engine::Transform> SpawnPoint;
};

struct ItemSpawner {
  engine::Ref<engine::GameObject> Item;
  engine::Ref<engine::Transform> SpawnPoint;
};

struct Objectives_Info {
  engine::Ref<engine::GameObject> FinishPoint;  // may be missing
  std::string Instruction;
};

struct GameOver {
  engine::SpriteRef Icon;
  std::string Reason;
};

enum class RewardTypes { Coins = 0, Other = 1 };

// "Coins" or "Other".
std::string RewardTypeName(RewardTypes type);

struct Reward_Info {
  RewardTypes RewardType = RewardTypes::Coins;
  int RewardAmount = 0;
};

// Matches when the percent of the time limit still left lies in [MinTime, MaxTime].
struct Reward_Data {
  int MinTime = 0;
  int MaxTime = 0;
  std::vector<Reward_Info> RewardInfo;
};

struct Level_Data {
  engine::Ref<engine::GameObject> LevelObject;
  PlayerSpawn PrimaryPlayer;
  std::vector<ItemSpawner> Items;
  std::vector<Objectives_Info> Objectives;  // in the order they must be done
  bool isTimeBased = false;
  int Minutes = 0;
  int Seconds = 0;
  bool GiveReward = false;
  std::vector<Reward_Data> RewardLevels;
};

struct Player_Attributes {
  engine::Ref<engine::GameObject> PlayerObject;
  bool isCanvasGroup = false;
  engine::Ref<engine::CanvasGroup> _PlayerControlsGroup;
  bool isGameObject = false;
  engine::Ref<engine::GameObject> _PlayerControlsObject;
};

struct Game_Dialogues {
  engine::Ref<engine::GameObject> LevelComplete, FinalComplete, LevelFailed, ReasonObject;
  engine::Ref<engine::Image> GameOverLogo;
  engine::Ref<engine::Text> GameOverText;
  engine::Ref<engine::GameObject> GameExit, PauseMenu, HelpScreen, LoadingScreen, Timer;
  engine::Ref<engine::Text> Timer_txt, InstructionText;
  // The coins a won level paid, on the win dialogs ("+250 COINS"; empty when none).
  std::vector<engine::Ref<engine::Text>> RewardTexts;
};

struct SFX_Objects {
  std::vector<engine::Ref<engine::GameObject>> BGMusicLoops;
  engine::AudioClipRef LevelCompleteSFX, LevelFailedSFX;
  engine::Ref<engine::GameObject> CountDown;  // plays the warning sound while active
};
