// The endless highway run: lanes, the car menu's six cars, traffic, the road treadmill with
// its pickups and environment zones, checkpoints, the head-up display and the run's screens.
#pragma once

#include "platform/scene.h"

namespace content {

void BuildEndlessScene();

// The parts of the scene, in the files beside this one.
namespace endless {

inline constexpr int kLaneCount = 5;
inline constexpr float kLaneWidth = 3.5f;      // metres
inline constexpr float kPatchLength = 100.0f;  // metres
inline constexpr int kPatchCount = 8;
inline constexpr int kTrafficLayer = 8;
inline constexpr int kTrafficVolumeLayer = 9;
inline constexpr int kPlayerTriggerLayer = 11;  // pickups, gates, patch ends, zones

float LaneX(int lane);
engine::Prefab PlayerCar(int index);
inline constexpr int kPlayerCarCount = 6;
struct TrafficTemplate {
  engine::Prefab prefab;
  int copies;
};
std::vector<TrafficTemplate> TrafficTemplates();
engine::Prefab CheckpointGate();
engine::Prefab ExplosionEffect();
engine::Prefab PickupEffect();
// One treadmill patch of environment `envType` (0..4), `index` along the road.
engine::Prefab RoadPatch(int index, int envType);

// A child box (or other primitive) with a material, for visible geometry.
engine::GameObject& Shape(engine::GameObject& parent, const std::string& name,
                          engine::Vector3 localPosition, engine::Vector3 scale, engine::Color color,
                          int primitive = 0);

}  // namespace endless
}  // namespace content
