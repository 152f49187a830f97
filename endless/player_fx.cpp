/*
 * Each frame the magnet and booster effects are matched to what GameplayController reports, and
 * the camera is told to shake while the booster runs. The particle systems' own isPlaying records
 * what is on, so there is no separate flag to keep in step. Explosions are spawned apart from
 * this, on request.
 */
#include "endless/player_fx.h"

#include "endless/effects.h"
#include "endless/gameplay_controller.h"
#include "endless/player_follow_camera.h"
#include "platform/audio.h"

using namespace engine;

void PlayerFx::Start() {
  playerCam = FindObjectOfType<PlayerFollowCamera>();
}

void PlayerFx::SpawnExplosionEffect(Vector3 position) {
  if (trafficHitExplosionEffect) SpawnEffect(trafficHitExplosionEffect, position);
}

void PlayerFx::PlayMagnetActiveEffect(bool active) {
  if (!magnetActiveFx) return;
  if (active)
    magnetActiveFx->Play();
  else
    magnetActiveFx->Stop();
}

void PlayerFx::Update() {
  GameplayController* controller = GameplayController::Instance();
  if (!controller) return;
  if (magnetActiveFx) {
    bool on = controller->IsMagnetActive();
    if (on && !magnetActiveFx->isPlaying())
      PlayMagnetActiveEffect(true);
    else if (!on && magnetActiveFx->isPlaying())
      PlayMagnetActiveEffect(false);
  }
  // Its sound is looked up only when the booster turns on or off, not every frame.
  if (controller->IsBoosterActive()) {
    // Testing isPlaying first starts effect and sound once per booster; an effect that ran out
    // early would be started again.
    if (boostActiveFx && !boostActiveFx->isPlaying()) {
      boostActiveFx->Play();
      if (auto* boostAudio = boostActiveFx->GetComponent<AudioSource>()) boostAudio->Play();
    }
    // Asked for on every booster frame, even when no boostActiveFx is set.
    if (playerCam) playerCam->StartCameraShakeSustained();
  } else {
    if (boostActiveFx && boostActiveFx->isPlaying()) {
      boostActiveFx->Stop();
      if (auto* boostAudio = boostActiveFx->GetComponent<AudioSource>()) boostAudio->Stop();
    }
    // Also fades out a one-time hit shake from the next frame on.
    if (playerCam) playerCam->StopCameraShake();
  }
}
