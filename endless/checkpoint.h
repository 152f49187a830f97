// A time gate on the road: adds time to the run and asks for the next gate.
#pragma once

#include "platform/audio.h"
#include "platform/events.h"
#include "platform/scene.h"

class Checkpoint : public engine::Behaviour {
 public:
  // Raised once per accepted entry of the player.
  static engine::Event<> OnCheckpointPicked;

  float timeToAddInSeconds = 10;
  float destroyAfterSeconds = 3;
  engine::Ref<engine::AudioSource> sfxPlayer;

  void OnTriggerEnter(engine::Collider& other) override;
};
