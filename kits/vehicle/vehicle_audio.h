// A car's sounds: the engine's loop pitched by its speed and louder on the throttle, a skid
// loop while a tyre slides, and a knock on every hard contact, louder the harder it is.
#pragma once

#include <vector>

#include "platform/audio.h"
#include "platform/physics.h"
#include "platform/scene.h"

namespace vehicle {

class CarController;
class WheelSet;

class VehicleAudio : public engine::Behaviour {
 public:
  engine::AudioClipRef engineClip, skidClip;
  std::vector<engine::AudioClipRef> impactClips;  // taken in turn
  float idlePitch = 0.6f, topPitch = 1.9f;        // at idle and at the limiter
  float idleVolume = 0.35f, fullThrottleVolume = 0.8f;
  float skidFrom = 0.15f;   // a tyre's sliding (0..1) where the skid starts
  float impactFrom = 1.5f;  // m/s of speed change a contact must cause to be heard

  engine::AudioSource* engineSource() const { return engine_; }
  engine::AudioSource* skidSource() const { return skid_; }

  void Awake() override;
  void Update() override;
  void OnCollisionEnter(const engine::Collision& collision) override;

 private:
  engine::AudioSource& Source(const std::string& name);
  CarController* car_ = nullptr;
  WheelSet* wheels_ = nullptr;
  engine::Rigidbody* rb_ = nullptr;
  engine::AudioSource* engine_ = nullptr;
  engine::AudioSource* skid_ = nullptr;
  engine::AudioSource* impact_ = nullptr;
  size_t nextImpact_ = 0;
};

}  // namespace vehicle
