/*
 * Moves the target lane index one step at a time within the lane list and hands back that lane's
 * transform.
 */
#include "endless/lane_manager.h"

#include "platform/random.h"

engine::Ref<LaneManager> LaneManager::instance_;

LaneManager* LaneManager::Instance() {
  return instance_.get();
}

void LaneManager::Awake() {
  if (!instance_) instance_ = this;
}

void LaneManager::OnDestroy() {
  if (instance_ == this) instance_.reset();
}

engine::Transform* LaneManager::CurrentLane() const {
  // The index is public and starts at 2, so a shorter list can leave it out of range.
  if (currentLane < 0 || currentLane >= laneCount()) return nullptr;
  return totalLanes[currentLane].get();
}

engine::Transform* LaneManager::SwitchToLeftLane() {
  if (currentLane > 0) --currentLane;
  return CurrentLane();
}

engine::Transform* LaneManager::SwitchToRightLane() {
  if (currentLane < laneCount() - 1) ++currentLane;
  return CurrentLane();
}

engine::Transform* LaneManager::AutoSwitchLaneRandomly() {
  // At an edge the step goes inward, so with two or more lanes the index changes.
  if (currentLane == 0) return SwitchToRightLane();
  if (currentLane == laneCount() - 1) return SwitchToLeftLane();
  return engine::Random::Range(0, 3) == 1 ? SwitchToLeftLane() : SwitchToRightLane();
}
