// One pooled traffic car: keeps its lane, slows behind the car its sensor sees, changes lanes
// now and then, and reacts to knocks by direction; smashed by a boosted player, it returns.
#pragma once

#include <vector>

#include "endless/collision_direction.h"
#include "endless/lane_heading.h"
#include "platform/render.h"
#include "platform/scene.h"

namespace engine {
class Rigidbody;
class BoxCollider;
}  // namespace engine
class Zt_TrafficPooling;

class Zt_TrafficCar : public engine::Behaviour {
 public:
  enum class ChangingLines : int { Straight = 0, Right = 1, Left = 2 };
  enum class SignalsOn : int { Off = 0, Right = 1, Left = 2, All = 3 };

  engine::Ref<engine::Rigidbody> rigid;
  int layer = 1 << 8;  // a mask of one layer
  engine::Ref<engine::BoxCollider> bodyCollider;
  engine::Ref<engine::BoxCollider> triggerCollider;
  bool canChangeLanes = true;
  ChangingLines changingLines = ChangingLines::Straight;
  int currentLine = 0;
  float maximumSpeed = 10;  // km/h
  float _maximumSpeed = 10;
  float desiredSpeed = 0;
  float distance = 50;  // metres to the car ahead
  std::vector<engine::Ref<engine::Transform>> wheelModels;
  float wheelRotation = 0;
  std::vector<engine::Ref<engine::Light>> headLights, brakeLights, signalLights;
  bool brakingOn = false;
  SignalsOn signalsOn = SignalsOn::Off;
  float signalTimer = 0;
  float spawnProtection = 0;
  float defaultPositionY = 0;
  bool destroyed = false;
  static constexpr float laneDelta = 0.5f;
  static constexpr float laneDelta2 = 0.1f;
  float sideAcc = 180;
  float sideAcc2 = 40;
  float backupSideAcc = 180;
  float grip = 16;
  static constexpr int forwardDirectionOnLane = 1;
  float backCollisionTime = -1;
  static constexpr float rotCoeff = 0.01f;
  static constexpr unsigned kConstraints = 4u | 16u | 64u;  // no vertical motion, no roll or pitch

  Zt_TrafficPooling* pool();

  void OnCollisionWithPlayer(const engine::Collision& collisionInfo, float hitForce,
                             EndlessMode::CollisionDirection colDir,
                             EndlessMode::CollisionDirection backForceDir);
  void OnCollisionWithTraffic(EndlessMode::CollisionDirection colDir);
  void OnReAligned();
  void SpeedUp();
  void ChangeLines();
  void ResetHit();
  void ResetDestroyed();
  bool IsSafeToChangeLanes(int laneIndex);
  void DestroyThisVehicle();

  void Awake() override;
  void Start() override;
  void Update() override;
  void FixedUpdate() override;
  void OnTriggerStay(engine::Collider& other) override;
  void OnCollisionEnter(const engine::Collision& collision) override;

 private:
  LaneHeading heading_;
  void BuildSensor();
  void UpdateLamps(float dt);
  int laneCount();
  void BackHit(float sideSign, float forwardImpulse);
  void SideHit(EndlessMode::CollisionDirection side);
  engine::Ref<Zt_TrafficPooling> pool_;
};

// desiredSpeed for a gap: standstill at 10 m or less, full at 60 m or more.
float TrafficDesiredSpeed(float maximumSpeed, float distance);
