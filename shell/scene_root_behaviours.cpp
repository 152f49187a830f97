/*
 * Small scene components that act on their own object from engine callbacks and share no state
 * with one another. MakeBtnEnable alone depends on the save record, which must exist before it is
 * called.
 */
#include "shell/scene_root_behaviours.h"

#include "platform/random.h"
#include "platform/ui_widgets.h"
#include "shell/save_data.h"
#include "shell/sound_manager.h"

using namespace engine;

void AdvRootBehaviour::Awake() {
  DontDestroyOnLoad(gameObject());
}

void OnEnableEvent::OnEnable() {
  if (!Onenableevent.empty()) Onenableevent.Raise();
}

void OnEnableEvent::OnDisable() {
  if (!Ondisableevent.empty()) Ondisableevent.Raise();
}

void OnEnableEvent::MakeBtnEnable(int carIndex) {
  const auto& locked = SaveData::Instance->Player_Locked;
  // A car the save file does not know counts as locked.
  bool unlocked = carIndex >= 0 && carIndex < static_cast<int>(locked.size()) && !locked[carIndex];
  // With the default list, car 0 shows the object, while cars 1 to 5, index 6 and -1 hide it.
  gameObject().SetActive(unlocked);
}

void LookAtCanvas::Start() {
  // Looked up once; if no object has the tag, LateUpdate leaves the rotation alone.
  cam = GameObject::FindWithTag("MainCamera");
}

void LookAtCanvas::LateUpdate() {
  if (!cam) return;
  Vector3 to = cam->transform().position() - transform().position();
  // Closer than 0.0001 units there is no usable direction, so the last rotation stays.
  if (to.sqrMagnitude() < 1e-8f) return;
  transform().SetForward(to);
}

void CustomButton::Start() {
  if (auto* image = GetComponent<Image>()) image->alphaHitTestMinimumThreshold = kAlphaThreshold;
}

void RandomSound::Awake() {
  auto& source = gameObject().AddComponent<AudioSource>();
  soundSource = Ref<AudioSource>(source);
  source.playOnAwake = false;
  // The first clip is set even if nothing plays now, so a later play of the source has one.
  source.clip = soundClips.empty() ? nullptr : soundClips[0];
  source.loop = false;
  source.volume = volume;
  source.spatialBlend = 1.0f;
  source.minDistance = minDistance;
  source.maxDistance = maxDistance;
  if (playOnAwake && !soundClips.empty()) {
    source.clip = soundClips[Random::Range(0, static_cast<int>(soundClips.size()))];
    // Not forced, so the sound is dropped while the listener is paused.
    SoundManager::Play(source, false);
  }
}
