// The endless player car: a rigid body kept on the lanes by lateral velocity changes, pushed
// forward up to a top speed, reacting to traffic contacts by their direction.
#pragma once

#include <vector>

#include "endless/collision_direction.h"
#include "endless/lane_heading.h"
#include "endless/lane_manager.h"
#include "platform/audio.h"
#include "platform/scene.h"

namespace engine {
class Rigidbody;
}
class PlayerFx;
class PlayerFollowCamera;

class PlayerControl : public engine::Behaviour {
 public:
  engine::Ref<engine::Rigidbody> this_rb;
  // The first two are the steered front wheels.
  std::vector<engine::Ref<engine::Transform>> wheels;
  float topSpeed = 120;             // km/h
  float topSpeedDuringBoost = 180;  // km/h
  float initialTopSpeed = 0;        // km/h
  float currentSpeed = 0;
  float acceleration = 10, deceleration = 20;  // per second
  float trafficHitForce = 10;
  engine::Ref<engine::Transform> laneToGoIn;
  LaneSwitching laneSwitching = LaneSwitching::NONE;
  engine::Ref<PlayerFx> playerFx;
  engine::Ref<PlayerFollowCamera> playerCam;
  std::vector<engine::AudioClipRef> hitSfx;
  engine::AudioClipRef boosterHitSfx;
  engine::AudioClipRef skidSound;
  engine::Ref<engine::AudioSource> sfxPlayer;
  engine::Ref<engine::AudioSource> engineSfx;
  // The engine's loop is pitched by speed: idle at a standstill, top at boost speed.
  float idleEnginePitch = 0.7f, topEnginePitch = 1.8f;
  float avoidFrequentCollisionTime = -1;
  static constexpr float laneDelta = 0.5f;
  static constexpr float laneDelta2 = 0.1f;
  float sideAcc = 180;
  float sideAcc2 = 40;
  float grip = 16;
  static constexpr int forwardDirectionOnLane = 1;
  static constexpr float rotCoeff = 0.01f;

  // Unmutes the effect player first, so a sound after the run silenced everything is heard.
  void PlaySFX(const engine::AudioClipRef& clip);

  void Awake() override;
  void Start() override;
  void Update() override;
  void FixedUpdate() override;
  void OnCollisionEnter(const engine::Collision& collision) override;

 private:
  LaneHeading heading_;
  void TurnWheels(float dt);
  void PushAside(const engine::Collision& collision, class Zt_TrafficCar* traffic);
};

// Lateral velocity change of one step towards a lane dx metres aside: strong far out, gentle
// close in, nothing within the inner threshold, always damped by grip.
float LaneKeepingVelocityChange(float dx, float velocityX, float dt, float sideAcc, float sideAcc2,
                                float grip, float laneDelta = 0.5f, float laneDelta2 = 0.1f);
