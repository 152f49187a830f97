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
// Blocks nearer than this many block sizes keep every cell; each doubling of the distance
// beyond halves the cells a side. Past it a cell is a few pixels tall, seen edge-on.
constexpr float kFineBlocks = 3;

// Cells a side of the cells a block at `blocksAway` block sizes from the camera is drawn in;
// whole fractions of the block only, so its edges stay on the grid its neighbours share.
int StepFor(float blocksAway, int across, int down) {
  int step = 1;
  while (step < kBlockCells && blocksAway >= kFineBlocks * static_cast<float>(step)) step *= 2;
  while (across % step != 0 || down % step != 0) step /= 2;
  return step;
}

}  // namespace

void WaterRenderer::Resize(int n) {
  if (n == cells_) return;
  cells_ = n;
  heights_.assign(static_cast<size_t>(n + 1) * (n + 1), 0);
  known_.assign(heights_.size(), 0);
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
    // Heights are asked only of the points a shown block needs: most of the grid is out
    // of view or under coarse cells.
    std::fill(known_.begin(), known_.end(), 0);
    auto at = [&](int i, int j) {
      const size_t k = static_cast<size_t>(std::clamp(j, 0, n)) * (n + 1) + std::clamp(i, 0, n);
      if (!known_[k]) {
        const float x = x0 + static_cast<float>(std::clamp(i, 0, n)) * cell;
        const float z = z0 + static_cast<float>(std::clamp(j, 0, n)) * cell;
        heights_[k] = w->heightAt ? w->heightAt(x, z) : level;
        known_[k] = 1;
      }
      return heights_[k];
    };
    const int blocks = (n + kBlockCells - 1) / kBlockCells;
    const float blockSize = static_cast<float>(kBlockCells) * cell;
    // The waves' reach, from the blocks' corners: every block's sphere takes in all of it.
    float lo = at(0, 0), hi = lo;
    for (int bj = 0; bj <= blocks; ++bj)
      for (int bi = 0; bi <= blocks; ++bi) {
        const float y = at(bi * kBlockCells, bj * kBlockCells);
        lo = std::min(lo, y);
        hi = std::max(hi, y);
      }
    step_.assign(static_cast<size_t>(blocks) * blocks, 0);
    for (int bj = 0; bj < blocks; ++bj)
      for (int bi = 0; bi < blocks; ++bi) {
        const int i0 = bi * kBlockCells, j0 = bj * kBlockCells;
        const int i1 = std::min(i0 + kBlockCells, n), j1 = std::min(j0 + kBlockCells, n);
        const float sx = static_cast<float>(i1 - i0) * cell;
        const float sz = static_cast<float>(j1 - j0) * cell;
        Vector3 centre{x0 + static_cast<float>(i0) * cell + sx / 2, (lo + hi) / 2,
                       z0 + static_cast<float>(j0) * cell + sz / 2};
        if (!inView(centre, Vector3{sx, hi - lo, sz}.magnitude() / 2)) continue;
        step_[static_cast<size_t>(bj) * blocks + bi] =
            StepFor((centre - cameraPosition).magnitude() / blockSize, i1 - i0, j1 - j0);
      }
    auto stepOf = [&](int bi, int bj) {
      if (bi < 0 || bj < 0 || bi >= blocks || bj >= blocks) return 0;
      return step_[static_cast<size_t>(bj) * blocks + bi];
    };
    // Far water is lit as if calm: past the fine blocks the slopes fade out, so that coarse
    // cells, spaced near a wavelength apart, show no stripes of light the waves do not have.
    const float calmFrom = kFineBlocks * blockSize, calmAt = 2 * calmFrom;
    // Only the grid points of shown cells reach the card: the software renderer shades every
    // vertex in the range the indices span, used or not.
    std::fill(slot_.begin(), slot_.end(), kUnused);
    size_t used = 0;
    auto vertex = [&](int i, int j) {
      unsigned& k = slot_[static_cast<size_t>(j) * (n + 1) + i];
      if (k != kUnused) return k;
      k = static_cast<unsigned>(used++);
      float* v = &vertices_[static_cast<size_t>(k) * 6];
      v[0] = x0 + static_cast<float>(i) * cell;
      v[1] = at(i, j);
      v[2] = z0 + static_cast<float>(j) * cell;
      const float away = (Vector3{v[0], v[1], v[2]} - cameraPosition).magnitude();
      const float slope = std::clamp((calmAt - away) / (calmAt - calmFrom), 0.0f, 1.0f);
      Vector3 normal = Vector3::up();
      if (slope > 0)
        normal = Vector3{(at(i - 1, j) - at(i + 1, j)) * slope, 2 * cell,
                         (at(i, j - 1) - at(i, j + 1)) * slope}
                     .normalized();
      v[3] = normal.x;
      v[4] = normal.y;
      v[5] = normal.z;
      return k;
    };
    // Row by row as ever, so that overlapping waves blend in the same order; the diagonals
    // the row strips had: (i, j+1), (i, j), (i+1, j+1), then (i+1, j).
    indices_.clear();
    auto triangle = [&](unsigned a, unsigned b, unsigned c) {
      if (a != b && b != c && a != c) indices_.insert(indices_.end(), {a, b, c});
    };
    for (int j = 0; j < n; ++j) {
      const int bj = j / kBlockCells, j0 = bj * kBlockCells, j1 = std::min(j0 + kBlockCells, n);
      for (int bi = 0; bi < blocks; ++bi) {
        const int s = stepOf(bi, bj);
        if (s == 0 || (j - j0) % s != 0) continue;
        const int i0 = bi * kBlockCells, i1 = std::min(i0 + kBlockCells, n);
        // Beside a coarser block, this block's edge points fold onto the coarse edge's
        // points, so that both draw the same line and no crack opens between them.
        auto side = [&](int neighbour) { return std::max(s, neighbour); };
        const int left = side(stepOf(bi - 1, bj)), right = side(stepOf(bi + 1, bj));
        const int below = side(stepOf(bi, bj - 1)), above = side(stepOf(bi, bj + 1));
        auto point = [&](int i, int jj) {
          if (i == i0)
            jj -= jj % left;
          else if (i == i1)
            jj -= jj % right;
          if (jj == j0)
            i -= i % below;
          else if (jj == j1)
            i -= i % above;
          return vertex(i, jj);
        };
        for (int i = i0; i < i1; i += s) {
          const unsigned a = point(i, j + s), b = point(i, j), c = point(i + s, j + s);
          const unsigned d = point(i + s, j);
          triangle(a, b, c);
          triangle(c, b, d);
        }
      }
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
