// Open water: each WaterSurface as a lit, translucent grid round the camera, its heights
// asked of the scene every frame so that the waves move.
#pragma once

#include <vector>

#include "frontend/gl_matrix.h"
#include "platform/water_surface.h"

namespace frontend {

class WaterRenderer {
 public:
  // Needs the lights set up; leaves blending on. A view that shows little of the water (a
  // minimap under its picture) may ask for fewer cells than the surface's own.
  void Draw(const std::vector<engine::WaterSurface*>& waters, const Matrix4& view,
            engine::Vector3 cameraPosition, int maxCells = 512);

 private:
  // The grid's arrays are kept between frames, so that only the heights are asked anew.
  int cells_ = 0;
  std::vector<float> heights_;   // (cells + 1)², row by row
  std::vector<float> vertices_;  // position (3), normal (3)
  std::vector<unsigned> indices_;
  void Resize(int cells);
};

}  // namespace frontend
