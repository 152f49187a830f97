/*
 * Places the camera behind the target after each frame's updates and handles its field of view and
 * shakes. Start looks for the car by tag, and LateUpdate keeps looking while there is none.
 * One-time and sustained shakes share the handle shake_, so StopCameraShake fades whichever was
 * started last.
 */
#include "endless/player_follow_camera.h"

#include "endless/gameplay_controller.h"
#include "platform/camera_shake.h"
#include "platform/time.h"

using namespace engine;

void PlayerFollowCamera::Awake() {
  defaultPosX = transform().position().x;
  camera = GetComponentInChildren<Camera>(true);
  shaker = GetComponentInChildren<CameraShaker>(true);
  if (camera) currentFov = camera->fieldOfView;
}

void PlayerFollowCamera::Start() {
  if (GameObject* car = GameObject::FindWithTag("Player")) target = &car->transform();
}

void PlayerFollowCamera::LateUpdate() {
  if (!target) {
    if (GameObject* car = GameObject::FindWithTag("Player")) target = &car->transform();
    return;
  }
  Vector3 t = target->position();
  // Never follows the car sideways: the view keeps the whole road in frame.
  transform().SetPosition(Vector3(defaultPosX, t.y, t.z) + Vector3(0, 0, -distance) +
                          Vector3(0, height, 0));
  transform().SetRotation(Quaternion::Euler(yawAngle, 0, 0));
  GameplayController* controller = GameplayController::Instance();
  currentFov = controller && controller->IsBoosterActive() ? maxFov : minFov;
  // currentFov is the goal and the lens eases towards it: at 60 frames a second the first step
  // from 60 to 75 adds 0.125 degrees.
  if (camera)
    camera->fieldOfView = Mathf::Lerp(camera->fieldOfView, currentFov, Time::deltaTime() * 0.5f);
}

// Stays true after StopCameraShake, which fades the shake but keeps the handle.
bool PlayerFollowCamera::holdsShake() const {
  return static_cast<bool>(shake_);
}

void PlayerFollowCamera::ShakeOneTime() {
  if (!shaker) return;
  // A one-shot: up at once, then out over its fade-out.
  shake_ = shaker->ShakeOnce(1.0f, 50.0f, 0.0f, 0.1f, Vector3(1, 1, 1), Vector3(10, 10, 10));
  shake_->fadeInDuration = 0.1f;
}

void PlayerFollowCamera::StartCameraShakeSustained() {
  // The flag lets a caller ask on every frame without stacking shakes; StopCameraShake clears it
  // for the next booster.
  if (shakeInProcess || !shaker) return;
  auto instance = std::make_shared<CameraShakeInstance>(0.1f, 20.0f, 0.1f, 0.1f, true);
  instance->positionInfluence = Vector3(1, 1, 1);
  instance->rotationInfluence = Vector3(0.3f, 0.3f, 0);
  instance->StartFadeIn(0.5f);
  shake_ = shaker->Shake(instance);
  shakeInProcess = true;
}

void PlayerFollowCamera::StopCameraShake() {
  if (!shake_) return;
  shakeInProcess = false;
  shake_->deleteOnInactive = false;
  shake_->StartFadeOut(0.5f);
}
