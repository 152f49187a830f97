/*
 * Turns a camera's fractional rect into a pixel viewport, and draws the secondary cameras over the
 * finished main view. Drawing relies on the scene renderer having collected its cameras
 * beforehand, and hands back a full-screen viewport without scissor.
 */
#include "frontend/camera_views.h"

#include <GL/gl.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "frontend/scene_renderer.h"

namespace frontend {

using namespace engine;

ViewPixels ViewportOf(const Camera* camera, int screenWidth, int screenHeight) {
  ViewRect r = camera ? camera->rect : ViewRect{};
  r.x = std::clamp(r.x, 0.0f, 1.0f);
  r.y = std::clamp(r.y, 0.0f, 1.0f);
  // Width is limited by what is left beside x: x 0.75 with width 0.5 becomes 0.25, which on 1280
  // pixels is 320 starting at 960.
  r.width = std::clamp(r.width, 0.0f, 1.0f - r.x);
  r.height = std::clamp(r.height, 0.0f, 1.0f - r.y);
  ViewPixels p;
  p.x = static_cast<int>(std::lround(r.x * static_cast<float>(screenWidth)));
  p.y = static_cast<int>(std::lround(r.y * static_cast<float>(screenHeight)));
  // An empty rect still gets one pixel, so an aspect ratio never divides by zero.
  p.width = std::max(1, static_cast<int>(std::lround(r.width * static_cast<float>(screenWidth))));
  p.height =
      std::max(1, static_cast<int>(std::lround(r.height * static_cast<float>(screenHeight))));
  glViewport(p.x, p.y, p.width, p.height);
  const bool whole = p.x == 0 && p.y == 0 && p.width == screenWidth && p.height == screenHeight;
  if (whole) {
    glDisable(GL_SCISSOR_TEST);
  } else {
    // The clear must stay inside the view.
    glEnable(GL_SCISSOR_TEST);
    glScissor(p.x, p.y, p.width, p.height);
  }
  return p;
}

int DrawCameraViews(SceneRenderer& scene, int screenWidth, int screenHeight) {
  Camera* main = Camera::main();
  std::vector<Camera*> others;
  for (Camera* c : scene.cameras())
    if (c != main) others.push_back(c);
  // Lower depth is drawn first and so ends up underneath; equal depths keep the collected order.
  std::stable_sort(others.begin(), others.end(),
                   [](const Camera* a, const Camera* b) { return a->depth < b->depth; });
  for (Camera* c : others) scene.Draw(screenWidth, screenHeight, {0, 0}, c);
  glDisable(GL_SCISSOR_TEST);
  glViewport(0, 0, screenWidth, screenHeight);
  return static_cast<int>(others.size());
}

}  // namespace frontend
