// A coin, bolt, magnet or health item on a road patch: pays into the run when the car
// drives through it, and flies towards the car while the magnet is on.
#pragma once

#include <string>

#include "platform/audio.h"
#include "platform/routine.h"
#include "platform/scene.h"

class PlayerControl;

enum class PickupType : int { Coin = 0, BOLT = 1, MAGNET = 2, Health = 3 };

class Pickups : public engine::Behaviour {
 public:
  PickupType pickupType = PickupType::Coin;
  float pickupValue = 1;
  bool destroyUponUse = true;
  bool respawn = false;
  float respawnAfter = 5;
  bool attractableWithMagnet = false;
  float attractableRadius = 5;
  engine::Prefab pickupEffect;
  engine::Vector3 effectSpawnOffset;
  engine::AudioClipRef clip;
  float pitch = 1;
  std::string sfx;  // output group of the sound
  engine::Ref<engine::AudioSource> audioPlayer;
  engine::Vector3 initialLocalPos;
  engine::Ref<engine::Transform> parent;
  engine::Ref<PlayerControl> player;
  bool consumed = false;
  bool isMoving = false;

  void Respawn();
  engine::Routine MoveTowardsTarget();

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;
  void OnTriggerEnter(engine::Collider& other) override;

 private:
  friend class MagnetPull;
  void RestWhileNoMagnet(bool resting) { RestUpdate(resting); }
  void Show(bool visible);
};
