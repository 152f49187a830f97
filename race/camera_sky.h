// Keeps a sky object centred on the camera it sits on, at a fixed height when asked.
#pragma once

#include "platform/scene.h"

class CameraSky : public engine::Behaviour {
 public:
  engine::Ref<engine::Transform> sky;
  engine::Vector3 offset;  // the sky's place relative to the camera
  bool staticHeight = true;
  float height = 0;  // taken from the sky when the behaviour wakes, with staticHeight

  void Awake() override;
  void LateUpdate() override;
};
