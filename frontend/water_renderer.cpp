#include "frontend/water_renderer.h"

#include <GL/gl.h>

#include <algorithm>
#include <cmath>

namespace frontend {

using namespace engine;

namespace {

// Cells a side of the blocks the grid is culled by: the view takes in about a quarter of
// the sea round the camera.
constexpr int kBlockCells = 8;

}  // namespace

void WaterRenderer::Resize(int n) {
  if (n == cells_) return;
  cells_ = n;
  heights_.assign(static_cast<size_t>(n + 1) * (n + 1), 0);
  vertices_.assign(heights_.size() * 6, 0);
  slot_.assign(heights_.size(), kUnused);
  indices_.reserve(static_cast<size_t>(n) * n * 6);
}

void WaterRenderer::Draw(const std::vector<WaterSurface*>& waters, const Matrix4& view,
                         Vector3 cameraPosition, const SphereTest& inView, int maxCells) {
  glLoadMatrixf(view.data());
  glDisable(GL_TEXTURE_2D);
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  glEnableClientState(GL_VERTEX_ARRAY);
  glEnableClientState(GL_NORMAL_ARRAY);
  for (const WaterSurface* w : waters) {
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
    const int blocks = (n + kBlockCells - 1) / kBlockCells;
    shown_.assign(static_cast<size_t>(blocks) * blocks, false);
    for (int bj = 0; bj < blocks; ++bj)
      for (int bi = 0; bi < blocks; ++bi) {
        const int i0 = bi * kBlockCells, j0 = bj * kBlockCells;
        const int i1 = std::min(i0 + kBlockCells, n), j1 = std::min(j0 + kBlockCells, n);
        float lo = at(i0, j0), hi = lo;
        for (int j = j0; j <= j1; ++j)
          for (int i = i0; i <= i1; ++i) {
            lo = std::min(lo, at(i, j));
            hi = std::max(hi, at(i, j));
          }
        const float sx = static_cast<float>(i1 - i0) * cell;
        const float sz = static_cast<float>(j1 - j0) * cell;
        Vector3 centre{x0 + static_cast<float>(i0) * cell + sx / 2, (lo + hi) / 2,
                       z0 + static_cast<float>(j0) * cell + sz / 2};
        shown_[static_cast<size_t>(bj) * blocks + bi] =
            inView(centre, Vector3{sx, hi - lo, sz}.magnitude() / 2);
      }
    // Only the grid points of shown cells reach the card: the software renderer shades every
    // vertex in the range the indices span, used or not.
    std::fill(slot_.begin(), slot_.end(), kUnused);
    size_t used = 0;
    auto vertex = [&](int i, int j) {
      unsigned& k = slot_[static_cast<size_t>(j) * (n + 1) + i];
      if (k != kUnused) return k;
      k = static_cast<unsigned>(used++);
      float* v = &vertices_[static_cast<size_t>(k) * 6];
      Vector3 normal =
          Vector3{at(i - 1, j) - at(i + 1, j), 2 * cell, at(i, j - 1) - at(i, j + 1)}.normalized();
      v[0] = x0 + static_cast<float>(i) * cell;
      v[1] = at(i, j);
      v[2] = z0 + static_cast<float>(j) * cell;
      v[3] = normal.x;
      v[4] = normal.y;
      v[5] = normal.z;
      return k;
    };
    // Row by row as ever, so that overlapping waves blend in the same order; the diagonals
    // the row strips had: (i, j+1), (i, j), (i+1, j+1), then (i+1, j).
    indices_.clear();
    for (int j = 0; j < n; ++j)
      for (int i = 0; i < n; ++i) {
        if (!shown_[static_cast<size_t>(j / kBlockCells) * blocks + i / kBlockCells]) continue;
        const unsigned a = vertex(i, j + 1), b = vertex(i, j), c = vertex(i + 1, j + 1);
        const unsigned d = vertex(i + 1, j);
        indices_.insert(indices_.end(), {a, b, c, c, b, d});
      }
    if (indices_.empty()) continue;
    glColor4f(w->color.r, w->color.g, w->color.b, w->color.a);
    glVertexPointer(3, GL_FLOAT, 6 * sizeof(float), vertices_.data());
    glNormalPointer(GL_FLOAT, 6 * sizeof(float), vertices_.data() + 3);
    glDrawElements(GL_TRIANGLES, static_cast<int>(indices_.size()), GL_UNSIGNED_INT,
                   indices_.data());
  }
  glDisableClientState(GL_NORMAL_ARRAY);
  glDisableClientState(GL_VERTEX_ARRAY);
}

}  // namespace frontend
