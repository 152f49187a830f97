// Views of the cameras other than the main one (a minimap), each in its share of the screen.
#pragma once

#include "platform/render.h"

namespace frontend {

class SceneRenderer;

struct ViewPixels {
  int x = 0, y = 0, width = 1, height = 1;
};

// Sets the viewport (and the scissor, for a part of the screen) to the camera's rect.
ViewPixels ViewportOf(const engine::Camera* camera, int screenWidth, int screenHeight);

// Draws every enabled camera other than the main one over the main view, in order of depth,
// from what the scene renderer last collected.
// Returns how many views it drew.
int DrawCameraViews(SceneRenderer& scene, int screenWidth, int screenHeight);

}  // namespace frontend
