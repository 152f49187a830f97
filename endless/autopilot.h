// A driver for demos, soak runs and benchmarks: plays the run through the same virtual
// "LEFT"/"RIGHT" buttons a touch player presses. It changes no rule of the game.
#pragma once

#include <vector>

#include "platform/scene.h"

class Pickups;

class EndlessAutopilot : public engine::Behaviour {
 public:
  float lookAhead = 320;           // metres of road it reads ahead of the car
  float sideClearance = 0.8f;      // metres kept free before and behind the car to cross a lane
  float laneChangeSeconds = 0.4f;  // one lane change, until the car has settled on the new lane
  float closingMargin = 0.1f;      // seconds of closing speed added to the clearance, to be safe
  float boostMargin = 0.5f;        // seconds before the booster runs out that traffic counts again

  // What it reads of the road: the cars near and ahead, and the items it may pick up.
  struct Obstacle {
    engine::Vector3 position;
    float speedZ = 0;
    float halfLength = 2.5f;
    float targetX = 0;  // the lane it is heading for (its own x when it keeps its lane)
  };
  struct Reward {
    engine::Vector3 position;
    float value = 1;
  };
  struct Plan {
    float lookAhead = 320;
    float sideClearance = 0.8f;
    float laneChangeSeconds = 0.4f;
    float closingMargin = 0.1f;
    float boostMargin = 0.5f;
    float boostSeconds = 0;  // the booster's time left: what the car meets before then breaks
  };
  // The lane to steer for now: one step towards the lane that stays clear longest (a lane is
  // reached one change at a time, each lane on the way clear while the car crosses it), and
  // among lanes clear for the whole horizon, the one with the most to pick up. A lane counts
  // as clear twice: with the bare clearance, and with a margin that grows with the closing
  // speed, so a gap that only just fits loses to one that fits with room to spare.
  static int ChooseLane(const std::vector<float>& laneX, int currentLane, engine::Vector3 car,
                        float carSpeedZ, const std::vector<Obstacle>& traffic,
                        const std::vector<Reward>& rewards, const Plan& plan);

  void Start() override;
  void Update() override;

 private:
  void RefreshPickups(double now);

  struct Tracked {
    engine::Vector3 at;
    engine::Ref<Pickups> pickup;
  };
  std::vector<float> laneX_;
  std::vector<Obstacle> traffic_;
  std::vector<Reward> rewards_;
  std::vector<Tracked> pickups_;  // by z, as the road lay when last read
  double pickupsReadAt_ = -1;
  const char* held_ = nullptr;
  int framesSincePlan_ = 0;
};
