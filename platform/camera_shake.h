// Camera shake: noise offsets on a camera's (or camera rig's) local position and rotation.
//
// A shake instance has a magnitude, a roughness (how fast the noise moves) and per-axis
// influences; it fades in, holds (sustained shakes) and fades out. A `CameraShaker` on the
// object sums its instances once a frame after every LateUpdate (SystemPhase::Late) and
// puts the sum on top of the object's rest pose. The rest pose is whatever other code last
// set: a follow camera may move the object every frame and the shake rides on top. When no
// instance is active the object is put back exactly on its rest pose.
#pragma once

#include <memory>
#include <vector>

#include "platform/engine.h"
#include "platform/math.h"
#include "platform/scene.h"

namespace engine {

enum class CameraShakeState { FadingIn, FadingOut, Sustained, Inactive };

class CameraShakeInstance {
 public:
  // Noise amplitude before the influences: metres for position, degrees for rotation.
  float magnitude = 1;
  // Noise speed; higher is more jittery.
  float roughness = 1;
  Vector3 positionInfluence{0.15f, 0.15f, 0.15f};
  Vector3 rotationInfluence{1, 1, 1};
  // Fade times the no-argument StartFadeIn/StartFadeOut use, seconds.
  float fadeInDuration = 0;
  float fadeOutDuration = 0;
  // Dropped from its shaker once faded out; false keeps it for a later StartFadeIn.
  bool deleteOnInactive = true;

  // A one-shot instance fades in, then straight out; a sustained one holds until told.
  CameraShakeInstance(float magnitude, float roughness, float fadeInTime, float fadeOutTime,
                      bool sustain);

  // Fades towards zero at the rate that takes full strength to zero in `seconds` (0: at
  // once). Asking again while fading keeps the fade going where it is.
  void StartFadeOut(float seconds);
  void StartFadeOut() { StartFadeOut(fadeOutDuration); }
  // Fades up at the rate that takes zero to full strength in `seconds` (0: at once); a
  // sustained shake then holds, a one-shot fades out again.
  void StartFadeIn(float seconds);
  void StartFadeIn() { StartFadeIn(fadeInDuration); }

  CameraShakeState state() const;
  // Current strength, 0..1.
  float currentFade() const { return fade_; }
  bool sustained() const { return sustain_; }

  // Advances by `dt` seconds; the raw noise (−magnitude/2..magnitude/2 per axis) times the
  // strength.
  Vector3 Step(float dt);

 private:
  bool sustain_;
  float fade_ = 0;
  float fadeInRate_ = 0;   // strength per second while fading in
  float fadeOutRate_ = 0;  // strength per second while fading out
  bool fadingIn_ = false;
  bool fadingOut_ = false;
  float tick_;
  Vector3 seeds_;
};

using CameraShakeHandle = std::shared_ptr<CameraShakeInstance>;

class CameraShaker : public Behaviour {
 public:
  Vector3 defaultPositionInfluence{0.15f, 0.15f, 0.15f};
  Vector3 defaultRotationInfluence{1, 1, 1};
  // Shakes on real time: they keep moving while the game is paused.
  bool ignoreTimeScale = false;

  CameraShakeHandle ShakeOnce(float magnitude, float roughness, float fadeInTime,
                              float fadeOutTime);
  CameraShakeHandle ShakeOnce(float magnitude, float roughness, float fadeInTime, float fadeOutTime,
                              Vector3 positionInfluence, Vector3 rotationInfluence);
  // Holds until its handle is faded out.
  CameraShakeHandle StartShake(float magnitude, float roughness, float fadeInTime);
  CameraShakeHandle StartShake(float magnitude, float roughness, float fadeInTime,
                               Vector3 positionInfluence, Vector3 rotationInfluence);
  // Adds a prepared instance (its state as it stands).
  CameraShakeHandle Shake(CameraShakeHandle instance);

  // Instances held, faded-out kept ones included.
  const std::vector<CameraShakeHandle>& shakes() const { return shakes_; }
  // Instances that are not inactive.
  int activeShakeCount() const;
  Vector3 positionOffset() const { return positionOffset_; }
  Vector3 rotationOffset() const { return rotationOffset_; }

  void OnEnable() override;
  void OnDisable() override;
  // The frame's step; the shake service calls it after LateUpdate.
  void Apply(float dt);

 private:
  void Restore();

  std::vector<CameraShakeHandle> shakes_;
  Vector3 positionOffset_;
  Vector3 rotationOffset_;
  Vector3 restPosition_;
  Quaternion restRotation_;
  Vector3 writtenPosition_;
  Quaternion writtenRotation_;
  bool written_ = false;  // the pose now on the transform is ours
};

// Runs every enabled shaker of the engine in SystemPhase::Late.
class CameraShakeService : public Service {
 public:
  explicit CameraShakeService(Engine& engine);
  ~CameraShakeService() override;
  void Register(CameraShaker& shaker);
  void Unregister(CameraShaker& shaker);

 private:
  void Tick();
  Engine& engine_;
  int system_ = 0;
  std::vector<Ref<CameraShaker>> shakers_;
};

}  // namespace engine
