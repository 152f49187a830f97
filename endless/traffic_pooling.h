// The endless traffic pool: cars created once, then put back on the road ahead of the camera
// whenever they fall out of the window from 15 m behind to 525 m ahead.
#pragma once

#include <vector>

#include "platform/routine.h"
#include "platform/scene.h"

namespace engine {
class BoxCollider;
}
class Zt_TrafficCar;

class Zt_TrafficPooling : public engine::Behaviour {
 public:
  struct TrafficCars {
    engine::Prefab trafficCar;
    int frequence = 1;
  };

  // Looked up in the scene on first use and cached.
  static Zt_TrafficPooling* Instance();

  engine::Ref<engine::Transform> reference;
  std::vector<engine::Ref<engine::Transform>> lines;
  std::vector<TrafficCars> trafficCars;
  std::vector<engine::Ref<Zt_TrafficCar>> _trafficCars;
  float trafficSpawnDelay = 0;

  std::vector<Zt_TrafficCar*> GetCarsOnLane(int laneIndex) const;
  void ReAlignTraffic(Zt_TrafficCar& realignableObject);
  bool CheckIfClipping(const engine::BoxCollider& trafficCarBound) const;
  void CreateTraffic();
  void AnimateTraffic();
  // Whether a car at z lies outside the window kept around the reference z.
  static bool OutsideWindow(float referenceZ, float carZ) {
    return referenceZ > carZ + 15 || referenceZ < carZ - 525;
  }

  void Start() override;
  void Update() override;
  void OnDestroy() override;

 private:
  engine::Routine StartUp();
  static engine::Ref<Zt_TrafficPooling> instance_;
};
