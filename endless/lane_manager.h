// The player's lane set and the index of the lane the car is heading for.
#pragma once

#include <vector>

#include "platform/scene.h"

enum class LaneSwitching : int { NONE = 0, LEFT = 1, RIGHT = 2 };

class LaneManager : public engine::Behaviour {
 public:
  static LaneManager* Instance();

  // Left (index 0) to right; only each lane's x is used.
  std::vector<engine::Ref<engine::Transform>> totalLanes;
  int currentLane = 2;

  engine::Transform* CurrentLane() const;
  int CurrentLaneIndex() const { return currentLane; }
  int laneCount() const { return static_cast<int>(totalLanes.size()); }

  // At an edge the same lane comes back and nothing changes.
  engine::Transform* SwitchToLeftLane();
  engine::Transform* SwitchToRightLane();
  engine::Transform* AutoSwitchLaneRandomly();

  void Awake() override;
  void OnDestroy() override;

 private:
  static engine::Ref<LaneManager> instance_;
};
