// Open water: each WaterSurface as a lit, translucent grid round the camera, its heights
// asked of the scene every frame so that the waves move.
#pragma once

#include <functional>
#include <vector>

#include "frontend/gl_matrix.h"
#include "platform/water_surface.h"

namespace frontend {

class WaterRenderer {
 public:
  // Needs the lights set up; leaves blending on. A view that shows little of the water (a
  // minimap under its picture) may ask for fewer cells than the surface's own.
  // `inView` tells whether a world sphere may show: blocks of the grid that cannot are
  // left out. Blocks far from the camera are drawn with fewer, larger cells.
  using SphereTest = std::function<bool(engine::Vector3 centre, float radius)>;
  void Draw(const std::vector<engine::WaterSurface*>& waters, const Matrix4& view,
            engine::Vector3 cameraPosition, const SphereTest& inView, int maxCells = 512);

 private:
  // The grid's arrays are kept between frames; each frame asks only the heights of the
  // points it draws.
  int cells_ = 0;
  std::vector<float> heights_;        // (cells + 1)², row by row
  std::vector<unsigned char> known_;  // by grid point: its height asked this frame
  std::vector<float> vertices_;       // position (3), normal (3): this frame's shown points
  static constexpr unsigned kUnused = ~0u;
  std::vector<unsigned> slot_;     // by grid point: its place in vertices_, or kUnused
  std::vector<unsigned> indices_;  // this frame's: the blocks in view
  std::vector<int> step_;          // by block, row by row: cells a side of its cells, 0 hidden
  void Resize(int cells);
};

}  // namespace frontend
