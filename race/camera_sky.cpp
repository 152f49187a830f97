/*
 * Moves the sky in LateUpdate, after the frame's Update calls, optionally with its height pinned.
 */
#include "race/camera_sky.h"

void CameraSky::Awake() {
  if (staticHeight && sky) height = sky->position().y;
}

void CameraSky::LateUpdate() {
  if (!sky) return;
  engine::Vector3 at = transform().position() + offset;
  if (staticHeight) at.y = height;
  sky->SetPosition(at);
}
