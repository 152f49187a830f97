// A driver for demos, soak runs and benchmarks: plays the run through the same virtual
// "LEFT"/"RIGHT" buttons a touch player presses. It changes no rule of the game.
#pragma once

#include <vector>

#include "platform/scene.h"

class Pickups;

class EndlessAutopilot : public engine::Behaviour {
 public:
  float lookAhead = 160;    // metres of road it reads ahead of the car
  float sideClearance = 7;  // metres a lane must be free beside the car to cross it

  // The lane it wants, from the lanes' x, the car's position and what lies ahead.
  struct Obstacle {
    engine::Vector3 position;
    float speedZ = 0;
  };
  struct Reward {
    engine::Vector3 position;
    float value = 1;
  };
  static int ChooseLane(const std::vector<float>& laneX, int currentLane, engine::Vector3 car,
                        float carSpeedZ, const std::vector<Obstacle>& traffic,
                        const std::vector<Reward>& rewards, float lookAhead, float sideClearance);

  void Start() override;
  void Update() override;

 private:
  std::vector<engine::Ref<Pickups>> pickups_;
  const char* held_ = nullptr;
};
