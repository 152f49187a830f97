// Makes a rigid body float: at sample points on the body it measures how deep its underside
// sits below the water and pushes up with the submerged share, damped against the point's
// vertical motion (harder rising than sinking). The water is the OceanBase on "Ocean".
#pragma once

#include <vector>

#include "platform/scene.h"
#include "race/ocean_base.h"

class Buoyancy : public engine::Behaviour {
 public:
  std::vector<engine::Vector3> samplePoints;  // in the body's local space
  float waterMassRatio = 4;
  float bounce = 240;    // damping while a point moves down
  float rebound = 360;   // damping while a point moves up or stands
  float gravity = 9.8f;  // least vertical acceleration the lift works against
  bool isInWater = true;
  std::vector<float> precomputedHeights;      // body thickness at each sample point, metres
  std::vector<engine::Vector3> bottomPoints;  // local points on the underside
  std::vector<float> prevVelocities;
  engine::Ref<OceanBase> ocean;

  void Awake() override;
  void Start() override;
  void FixedUpdate() override;
};
