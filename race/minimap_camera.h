// The minimap camera's lens: straight down from high over the track, its depth range kept
// about the ground below it (from 0.8 of its height to 100 m past the ground), so that paint,
// asphalt and ground stay in order in the depth buffer from that far up.
#pragma once

#include "platform/scene.h"

class MiniMapCamera : public engine::Behaviour {
 public:
  float groundHeight = 0;  // world y of the track's surface

  void LateUpdate() override;
};
