// A level objective's finish point: a trigger that reports the objective done to the game
// manager when the player's car reaches it. Reports once each time it is shown, however many
// of the car's colliders enter.
#pragma once

#include "platform/scene.h"

class FinishPoint : public engine::Behaviour {
 public:
  void OnEnable() override { reported_ = false; }
  void OnTriggerEnter(engine::Collider& other) override;

 private:
  bool reported_ = false;
};
