/*
 * Recomputes the clip planes in each LateUpdate: 200 above the ground gives near 160 and far 300.
 */
#include "race/minimap_camera.h"

#include <algorithm>

#include "platform/render.h"

void MiniMapCamera::LateUpdate() {
  auto* lens = GetComponent<engine::Camera>();
  if (!lens) return;
  float above = std::max(1.0f, transform().position().y - groundHeight);
  lens->nearClipPlane = std::max(0.3f, above * 0.8f);
  lens->farClipPlane = above + 100;
}
