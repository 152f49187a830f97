// The car menu's cars and tracks, as the scene lists them.
#pragma once

#include <string>

#include "platform/render.h"
#include "platform/scene.h"
#include "platform/ui_widgets.h"

enum class RaceType {
  Circuit = 0,
  LapKnockout = 1,
  TimeTrial = 2,
  SpeedTrap = 3,
  Checkpoints = 4,
  Elimination = 5,
  Drift = 6
};
enum class AIDifficulty { Custom = 0, Easy = 1, Medium = 2, Hard = 3 };

// "Circuit", "LapKnockout", ...: the names the race scene reads.
const char* RaceTypeName(RaceType type);
const char* AIDifficultyName(AIDifficulty difficulty);

struct MenuVehicle {
  std::string name;  // also the prefix of the car's stored settings
  engine::SpriteRef carNameSprite;
  std::string resourceName;                 // handed to the race scene
  engine::Ref<engine::GameObject> vehicle;  // the turntable model
  int price = 0;
  bool unlocked = false;
  engine::MaterialRef vehicleBody;
  engine::MaterialRef VehicleRims;
  // Stat bars, 0..1.
  float speed = 0, acceleration = 0, handling = 0, braking = 0;
};

struct MenuTrack {
  std::string name;
  std::string trackLength;
  int trackNo = 1;  // environment number
  std::string sceneName;
  engine::SpriteRef image;
  RaceType raceType = RaceType::Circuit;
  AIDifficulty aiDifficulty = AIDifficulty::Medium;
  int laps = 1;
  int aiCount = 1;
  int price = 0;
  bool unlocked = false;
};
