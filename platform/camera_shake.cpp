/*
 * Turns noise into small offsets on a transform, once a frame. The service ticks its registered
 * shakers in the late phase; each shaker steps its instances, sums their noise and writes rest
 * pose plus sum. An instance's strength moves between 0 and 1 and scales its noise. The shaker
 * remembers the pose it last wrote, which is how it tells its own offset from a move made by other
 * code. Enabling registers a shaker, and disabling unregisters it and takes the offset off.
 */
#include "platform/camera_shake.h"

#include <algorithm>

#include "platform/random.h"
#include "platform/time.h"

namespace engine {

// ---- instance ----

CameraShakeInstance::CameraShakeInstance(float magnitude_, float roughness_, float fadeInTime,
                                         float fadeOutTime, bool sustain)
    : magnitude(magnitude_),
      roughness(roughness_),
      fadeInDuration(fadeInTime),
      fadeOutDuration(fadeOutTime),
      sustain_(sustain) {
  // Each instance reads its own stretch of the noise field, drawn from the seeded source.
  tick_ = Random::Range(-100.0f, 100.0f);
  seeds_ = {Random::Range(-100.0f, 100.0f), Random::Range(-100.0f, 100.0f),
            Random::Range(-100.0f, 100.0f)};
  StartFadeIn(fadeInTime);
  // With no fade-in time the strength is already 1 and Step would never reach the end of a
  // fade-in, so a one-shot has to begin its fade-out here.
  if (!sustain_ && fade_ >= 1.0f) StartFadeOut(fadeOutDuration);
}

void CameraShakeInstance::StartFadeOut(float seconds) {
  fadingIn_ = false;
  // Callers may ask every frame; a shake already at rest stays at rest.
  if (seconds <= 0 || fade_ <= 0) {
    fade_ = 0;
    fadingOut_ = false;
    return;
  }
  fadingOut_ = true;
  // The rate is measured from full strength: from 0.5 with 2 seconds it is 0.5 a second, so zero
  // comes after 1 second.
  fadeOutRate_ = 1.0f / seconds;
}

// The current strength is kept, so a shake caught while fading out rises again from where it is
// instead of jumping to zero.
void CameraShakeInstance::StartFadeIn(float seconds) {
  fadingOut_ = false;
  if (seconds <= 0) {
    fade_ = 1;
    fadingIn_ = false;
    return;
  }
  fadingIn_ = true;
  fadeInRate_ = 1.0f / seconds;
}

CameraShakeState CameraShakeInstance::state() const {
  // The flags are tested before the strength: a new instance still at 0 counts as FadingIn, and so
  // is not skipped or dropped as inactive.
  if (fadingIn_) return CameraShakeState::FadingIn;
  if (fadingOut_) return CameraShakeState::FadingOut;
  return fade_ > 0 ? CameraShakeState::Sustained : CameraShakeState::Inactive;
}

Vector3 CameraShakeInstance::Step(float dt) {
  if (fadingIn_) {
    fade_ += fadeInRate_ * dt;
    if (fade_ >= 1) {
      fade_ = 1;
      fadingIn_ = false;
      // A zero fade-out time drops the strength to 0 right here, and this step then returns no
      // offset.
      if (!sustain_) StartFadeOut(fadeOutDuration);
    }
  } else if (fadingOut_) {
    fade_ -= fadeOutRate_ * dt;
    if (fade_ <= 0) {
      fade_ = 0;
      fadingOut_ = false;
    }
  }
  tick_ += dt * roughness;
  // Each axis samples along its own line of the noise, so the axes do not move in step.
  // Subtracting 0.5 centres the values on zero.
  Vector3 noise{Mathf::PerlinNoise(tick_, seeds_.x) - 0.5f,
                Mathf::PerlinNoise(seeds_.y, tick_) - 0.5f,
                Mathf::PerlinNoise(tick_, seeds_.z) - 0.5f};
  return noise * (magnitude * fade_);
}

// ---- shaker ----

CameraShakeHandle CameraShaker::ShakeOnce(float magnitude, float roughness, float fadeInTime,
                                          float fadeOutTime) {
  return ShakeOnce(magnitude, roughness, fadeInTime, fadeOutTime, defaultPositionInfluence,
                   defaultRotationInfluence);
}

CameraShakeHandle CameraShaker::ShakeOnce(float magnitude, float roughness, float fadeInTime,
                                          float fadeOutTime, Vector3 positionInfluence,
                                          Vector3 rotationInfluence) {
  auto s =
      std::make_shared<CameraShakeInstance>(magnitude, roughness, fadeInTime, fadeOutTime, false);
  s->positionInfluence = positionInfluence;
  s->rotationInfluence = rotationInfluence;
  return Shake(s);
}

CameraShakeHandle CameraShaker::StartShake(float magnitude, float roughness, float fadeInTime) {
  return StartShake(magnitude, roughness, fadeInTime, defaultPositionInfluence,
                    defaultRotationInfluence);
}

CameraShakeHandle CameraShaker::StartShake(float magnitude, float roughness, float fadeInTime,
                                           Vector3 positionInfluence, Vector3 rotationInfluence) {
  // The stored fade-out time is 0, so StartFadeOut() without an argument ends this shake at once;
  // pass seconds for a gradual end.
  auto s = std::make_shared<CameraShakeInstance>(magnitude, roughness, fadeInTime, 0.0f, true);
  s->positionInfluence = positionInfluence;
  s->rotationInfluence = rotationInfluence;
  return Shake(s);
}

CameraShakeHandle CameraShaker::Shake(CameraShakeHandle instance) {
  // A handle held twice would be stepped twice a frame, fading and moving at double speed.
  if (instance && std::find(shakes_.begin(), shakes_.end(), instance) == shakes_.end())
    shakes_.push_back(instance);
  return instance;
}

int CameraShaker::activeShakeCount() const {
  return static_cast<int>(std::count_if(
      shakes_.begin(), shakes_.end(),
      [](const CameraShakeHandle& s) { return s->state() != CameraShakeState::Inactive; }));
}

void CameraShaker::OnEnable() {
  Engine::Current().GetService<CameraShakeService>().Register(*this);
}

void CameraShaker::OnDisable() {
  Engine::Current().GetService<CameraShakeService>().Unregister(*this);
  Restore();
}

namespace {
bool Same(Vector3 a, Vector3 b) {
  return a.x == b.x && a.y == b.y && a.z == b.z;
}
bool Same(Quaternion a, Quaternion b) {
  return a.x == b.x && a.y == b.y && a.z == b.z && a.w == b.w;
}
}  // namespace

void CameraShaker::Apply(float dt) {
  if (!written_ && activeShakeCount() == 0) return;  // at rest: leave the transform alone
  Transform& t = transform();
  // A pose that differs from the one we wrote was set by someone else: it is the new rest.
  if (!written_ || !Same(t.localPosition(), writtenPosition_)) restPosition_ = t.localPosition();
  if (!written_ || !Same(t.localRotation(), writtenRotation_)) restRotation_ = t.localRotation();
  written_ = true;
  // Restore compares against these, and it may run below before any new pose is written.
  writtenPosition_ = t.localPosition();
  writtenRotation_ = t.localRotation();

  Vector3 position, rotation;
  for (auto& s : shakes_) {
    if (s->state() == CameraShakeState::Inactive) continue;
    Vector3 amount = s->Step(dt);
    position += Vector3::Scale(amount, s->positionInfluence);
    rotation += Vector3::Scale(amount, s->rotationInfluence);
  }
  // Erased after the loop, since removing instances inside it would invalidate the iteration.
  std::erase_if(shakes_, [](const CameraShakeHandle& s) {
    return s->deleteOnInactive && s->state() == CameraShakeState::Inactive;
  });
  if (activeShakeCount() == 0) {
    positionOffset_ = rotationOffset_ = Vector3::zero();
    Restore();
    return;
  }
  positionOffset_ = position;
  rotationOffset_ = rotation;
  t.SetLocalPosition(restPosition_ + position);
  t.SetLocalRotation(restRotation_ * Quaternion::Euler(rotation));
  // Read back from the transform, because the comparison in the next frame is exact.
  writtenPosition_ = t.localPosition();
  writtenRotation_ = t.localRotation();
}

void CameraShaker::Restore() {
  if (!written_) return;
  written_ = false;
  Transform& t = transform();
  // Position and rotation are checked separately: if other code has set one of them since, that
  // value stays and only the other goes back to rest.
  if (Same(t.localPosition(), writtenPosition_)) t.SetLocalPosition(restPosition_);
  if (Same(t.localRotation(), writtenRotation_)) t.SetLocalRotation(restRotation_);
}

// ---- service ----

CameraShakeService::CameraShakeService(Engine& engine) : engine_(engine) {
  // The callback captures this, so the destructor must remove the system by the id kept here.
  system_ = engine_.AddSystem(SystemPhase::Late, [this] { Tick(); });
}

CameraShakeService::~CameraShakeService() {
  engine_.RemoveSystem(system_);
}

void CameraShakeService::Register(CameraShaker& shaker) {
  for (auto& r : shakers_)
    if (r.get() == &shaker) return;
  shakers_.emplace_back(&shaker);
}

void CameraShakeService::Unregister(CameraShaker& shaker) {
  std::erase_if(shakers_, [&](const Ref<CameraShaker>& r) { return r.get() == &shaker; });
}

void CameraShakeService::Tick() {
  // Drops references whose shaker no longer exists. The loop below checks again, as an earlier
  // shaker's step may end or disable a later one.
  std::erase_if(shakers_, [](const Ref<CameraShaker>& r) { return !r; });
  const TimeState& time = engine_.time();
  auto list = shakers_;  // a shaker's pose change may enable or disable others
  for (auto& r : list)
    if (CameraShaker* s = r.get(); s && s->isActiveAndEnabled())
      s->Apply(s->ignoreTimeScale ? time.unscaledDeltaTime : time.deltaTime);
}

}  // namespace engine
