// The car's magnet and booster effects, and the explosion of a smashed traffic car.
#pragma once

#include "platform/render.h"
#include "platform/scene.h"

class PlayerFollowCamera;

class PlayerFx : public engine::Behaviour {
 public:
  engine::Ref<engine::ParticleSystem> magnetActiveFx, boostActiveFx;
  engine::Prefab trafficHitExplosionEffect;
  engine::Ref<PlayerFollowCamera> playerCam;

  void SpawnExplosionEffect(engine::Vector3 position);
  void PlayMagnetActiveEffect(bool active);

  void Start() override;
  void Update() override;
};
