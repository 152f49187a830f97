// Small building blocks of the scenes: an object kept across scene loads, an enable/disable
// relay, a billboard facing the camera, a button that ignores its transparent pixels and a
// positional sound with a random clip.
#pragma once

#include <vector>

#include "platform/audio.h"
#include "platform/events.h"
#include "platform/scene.h"

// Keeps its object alive across scene loads.
class AdvRootBehaviour : public engine::Behaviour {
 public:
  void Awake() override;
};

class OnEnableEvent : public engine::Behaviour {
 public:
  engine::Event<> Onenableevent;
  engine::Event<> Ondisableevent;

  void OnEnable() override;
  void OnDisable() override;
  // Shows the object exactly when car `carIndex` is unlocked.
  void MakeBtnEnable(int carIndex);
};

// Turns its object's forward axis towards the main camera after every frame's updates.
class LookAtCanvas : public engine::Behaviour {
 public:
  engine::Ref<engine::GameObject> cam;

  void Start() override;
  void LateUpdate() override;
};

// Touches on pixels of its image below alpha 0.1 pass through.
class CustomButton : public engine::Behaviour {
 public:
  static constexpr float kAlphaThreshold = 0.1f;
  void Start() override;
};

class RandomSound : public engine::Behaviour {
 public:
  std::vector<engine::AudioClipRef> soundClips;
  bool playOnAwake = true;
  float volume = 15;
  float minDistance = 5;
  float maxDistance = 25;
  engine::Ref<engine::AudioSource> soundSource;

  void Awake() override;
};
