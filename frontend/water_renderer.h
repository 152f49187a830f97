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
  // left out.
  using SphereTest = std::function<bool(engine::Vector3 centre, float radius)>;
  void Draw(const std::vector<engine::WaterSurface*>& waters, const Matrix4& view,
            engine::Vector3 cameraPosition, const SphereTest& inView, int maxCells = 512);

 private:
  // The grid's arrays are kept between frames, so that only the heights are asked anew.
  int cells_ = 0;
  std::vector<float> heights_;   // (cells + 1)², row by row
  std::vector<float> vertices_;  // position (3), normal (3): this frame's shown points
  static constexpr unsigned kUnused = ~0u;
  std::vector<unsigned> slot_;     // by grid point: its place in vertices_, or kUnused
  std::vector<unsigned> indices_;  // this frame's: the blocks in view
  std::vector<bool> shown_;        // by block, row by row
  void Resize(int cells);
};

}  // namespace frontend
