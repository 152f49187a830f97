#include "frontend/water_renderer.h"

#include <GL/gl.h>

#include <algorithm>
#include <cmath>

namespace frontend {

using namespace engine;

void DrawWater(const std::vector<WaterSurface*>& waters, const Matrix4& view,
               Vector3 cameraPosition) {
  glLoadMatrixf(view.data());
  glDisable(GL_TEXTURE_2D);
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  for (const WaterSurface* w : waters) {
    const int n = std::clamp(w->cells, 1, 512);
    const float cell = std::max(0.01f, w->size / static_cast<float>(n));
    const float level = w->transform().position().y;
    auto height = [&](float x, float z) { return w->heightAt ? w->heightAt(x, z) : level; };
    // On whole cells, so the grid does not slide over the waves as the camera moves.
    const float x0 = std::floor(cameraPosition.x / cell) * cell - w->size / 2;
    const float z0 = std::floor(cameraPosition.z / cell) * cell - w->size / 2;
    std::vector<float> h(static_cast<size_t>(n + 1) * (n + 1));
    for (int j = 0; j <= n; ++j)
      for (int i = 0; i <= n; ++i)
        h[static_cast<size_t>(j) * (n + 1) + i] = height(x0 + i * cell, z0 + j * cell);
    auto at = [&](int i, int j) {
      return h[static_cast<size_t>(std::clamp(j, 0, n)) * (n + 1) + std::clamp(i, 0, n)];
    };
    auto vertex = [&](int i, int j) {
      Vector3 normal{at(i - 1, j) - at(i + 1, j), 2 * cell, at(i, j - 1) - at(i, j + 1)};
      normal = normal.normalized();
      glNormal3f(normal.x, normal.y, normal.z);
      glVertex3f(x0 + i * cell, at(i, j), z0 + j * cell);
    };
    glColor4f(w->color.r, w->color.g, w->color.b, w->color.a);
    for (int j = 0; j < n; ++j) {
      glBegin(GL_TRIANGLE_STRIP);
      for (int i = 0; i <= n; ++i) {
        vertex(i, j + 1);
        vertex(i, j);
      }
      glEnd();
    }
  }
}

}  // namespace frontend
