// Open water: each WaterSurface as a lit, translucent grid round the camera, its heights
// asked of the scene every frame so that the waves move.
#pragma once

#include <vector>

#include "frontend/gl_matrix.h"
#include "platform/water_surface.h"

namespace frontend {

// Needs the lights set up; leaves blending on.
void DrawWater(const std::vector<engine::WaterSurface*>& waters, const Matrix4& view,
               engine::Vector3 cameraPosition);

}  // namespace frontend
