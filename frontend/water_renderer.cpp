/*
 * Lays a square grid of triangles round the camera for each water surface and draws it through
 * fixed-function OpenGL from client memory. Draw settles the cell count, Resize fits the arrays to
 * it, and all heights are sampled before the normals are taken from them. Surfaces share the
 * arrays one after another, which works because glDrawElements has read them by the time it
 * returns.
 */
#include "frontend/water_renderer.h"

#include <GL/gl.h>

#include <algorithm>
#include <cmath>

namespace frontend {

using namespace engine;

void WaterRenderer::Resize(int n) {
  if (n == cells_) return;
  cells_ = n;
  // Cells need one more point than their number along a side: n = 2 gives 9 points, 54 vertex
  // floats and 24 indices.
  heights_.assign(static_cast<size_t>(n + 1) * (n + 1), 0);
  vertices_.assign(heights_.size() * 6, 0);
  indices_.clear();
  indices_.reserve(static_cast<size_t>(n) * n * 6);
  auto at = [n](int i, int j) { return static_cast<unsigned>(j * (n + 1) + i); };
  // The diagonals the row strips had: (i, j+1), (i, j), (i+1, j+1), then (i+1, j).
  for (int j = 0; j < n; ++j)
    for (int i = 0; i < n; ++i) {
      indices_.insert(indices_.end(), {at(i, j + 1), at(i, j), at(i + 1, j + 1)});
      indices_.insert(indices_.end(), {at(i + 1, j + 1), at(i, j), at(i + 1, j)});
    }
}

void WaterRenderer::Draw(const std::vector<WaterSurface*>& waters, const Matrix4& view,
                         Vector3 cameraPosition, int maxCells) {
  glLoadMatrixf(view.data());
  glDisable(GL_TEXTURE_2D);
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  glEnableClientState(GL_VERTEX_ARRAY);
  glEnableClientState(GL_NORMAL_ARRAY);
  for (const WaterSurface* w : waters) {
    // At least one cell, since n divides the size below.
    const int n = std::clamp(std::min(w->cells, maxCells), 1, 512);
    Resize(n);
    const float cell = std::max(0.01f, w->size / static_cast<float>(n));
    const float level = w->transform().position().y;
    // On whole cells, so the grid does not slide over the waves as the camera moves.
    const float x0 = std::floor(cameraPosition.x / cell) * cell - w->size / 2;
    const float z0 = std::floor(cameraPosition.z / cell) * cell - w->size / 2;
    std::vector<float>& h = heights_;
    for (int j = 0; j <= n; ++j)
      for (int i = 0; i <= n; ++i) {
        float x = x0 + static_cast<float>(i) * cell, z = z0 + static_cast<float>(j) * cell;
        h[static_cast<size_t>(j) * (n + 1) + i] = w->heightAt ? w->heightAt(x, z) : level;
      }
    auto at = [&](int i, int j) {
      return h[static_cast<size_t>(std::clamp(j, 0, n)) * (n + 1) + std::clamp(i, 0, n)];
    };
    float* v = vertices_.data();
    for (int j = 0; j <= n; ++j)
      for (int i = 0; i <= n; ++i, v += 6) {
        // Central differences over two cells, hence 2 * cell as the upward part; level water gives
        // (0, 1, 0). At the rim `at` clamps to the edge point, so no index leaves the grid.
        Vector3 normal = Vector3{at(i - 1, j) - at(i + 1, j), 2 * cell, at(i, j - 1) - at(i, j + 1)}
                             .normalized();
        v[0] = x0 + static_cast<float>(i) * cell;
        v[1] = at(i, j);
        v[2] = z0 + static_cast<float>(j) * cell;
        v[3] = normal.x;
        v[4] = normal.y;
        v[5] = normal.z;
      }
    glColor4f(w->color.r, w->color.g, w->color.b, w->color.a);
    // Position and normal are interleaved, so both pointers step six floats and the normals start
    // three in.
    glVertexPointer(3, GL_FLOAT, 6 * sizeof(float), vertices_.data());
    glNormalPointer(GL_FLOAT, 6 * sizeof(float), vertices_.data() + 3);
    glDrawElements(GL_TRIANGLES, static_cast<int>(indices_.size()), GL_UNSIGNED_INT,
                   indices_.data());
  }
  glDisableClientState(GL_NORMAL_ARRAY);
  glDisableClientState(GL_VERTEX_ARRAY);
}

}  // namespace frontend
