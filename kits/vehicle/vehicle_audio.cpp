/*
 * Drives three looping or one-shot sources from the car's state. Awake finds the sibling
 * components and creates the sources; Update then sets the engine's pitch and volume and starts or
 * stops the skid loop, while collisions play knocks on their own source. Each part is skipped if
 * the component it reads is absent.
 */
#include "kits/vehicle/vehicle_audio.h"

#include <algorithm>

#include "kits/vehicle/car_controller.h"
#include "kits/vehicle/wheel_set.h"
#include "platform/physics.h"

namespace vehicle {

using namespace engine;

AudioSource& VehicleAudio::Source(const std::string& name) {
  GameObject& go = GameObject::Create(gameObject().name + name);
  go.transform().SetParent(&transform(), false);
  auto& s = go.AddComponent<AudioSource>();
  s.spatialBlend = 1;
  s.minDistance = 5;
  s.maxDistance = 250;
  return s;
}

void VehicleAudio::Awake() {
  car_ = GetComponent<CarController>();
  wheels_ = GetComponent<WheelSet>();
  rb_ = GetComponent<Rigidbody>();
  engine_ = &Source("EngineSound");
  engine_->clip = engineClip;
  engine_->loop = true;
  engine_->volume = idleVolume;
  engine_->pitch = idlePitch;
  engine_->Play();
  skid_ = &Source("SkidSound");
  skid_->clip = skidClip;
  skid_->loop = true;
  impact_ = &Source("ImpactSound");
}

void VehicleAudio::Update() {
  if (car_ && engine_) {
    const EngineTuning& e = car_->tuning.engine;
    float revs = Mathf::InverseLerp(e.idleRpm, e.maxRpm, car_->rpm());
    engine_->pitch = Mathf::LerpUnclamped(idlePitch, topPitch, revs);
    engine_->volume = Mathf::Lerp(idleVolume, fullThrottleVolume, car_->appliedThrottle());
  }
  if (wheels_ && skid_) {
    float sliding = 0;
    for (int i = 0; i < wheels_->wheelCount(); ++i)
      sliding = std::max(sliding, wheels_->state(i).sliding);
    // The worst wheel decides, so one sliding tyre is enough. isPlaying keeps the loop from being
    // started again every frame.
    if (sliding > skidFrom) {
      skid_->volume = Mathf::Clamp01(sliding);
      if (!skid_->isPlaying()) skid_->Play();
    } else if (skid_->isPlaying()) {
      skid_->Stop();
    }
  }
}

void VehicleAudio::OnCollisionEnter(const Collision& collision) {
  if (!impact_ || impactClips.empty() || !rb_) return;
  // Impulse over mass is the change of speed, so the threshold means the same for light and heavy
  // cars.
  float change = collision.impulse.magnitude() / rb_->mass();
  if (change < impactFrom) return;
  const AudioClipRef& clip = impactClips[nextImpact_++ % impactClips.size()];
  // With impactFrom at 1.5, a change of 1.5 m/s plays at 0.25 and 6 m/s or more at full volume.
  impact_->PlayOneShot(clip, Mathf::Clamp01(change / (impactFrom * 4)));
}

}  // namespace vehicle
