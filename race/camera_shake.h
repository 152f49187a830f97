// Makes an object wander smoothly about where it started: a slow wide layer and a quick small
// layer of noise per axis, in the world's X and Y only.
#pragma once

#include <optional>

#include "platform/scene.h"
#include "race/noise.h"

class CameraShake : public engine::Behaviour {
 public:
  engine::Ref<engine::Transform> myTransform;  // own transform when not set
  engine::Vector3 initPos;                     // taken at start
  float bigRadius = 3;
  float bigSpeed = 0.5f;
  float smallRadius = 0.5f;
  float smallSpeed = 2;
  std::optional<Noise> noiseBigX, noiseBigY, noiseSmallX, noiseSmallY;

  void Start() override;
  void Update() override;
};
