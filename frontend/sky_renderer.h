// The scene's sky material drawn behind everything: a dome round the eye shading from the
// sky's colour overhead to a paler horizon (the fog's colour when there is fog), with a glow
// where the sun stands.
#pragma once

#include "platform/math.h"
#include "platform/render.h"

namespace frontend {

// The colour of the sky in a direction (unit vector, world axes).
engine::Color SkyColorAt(const engine::RenderSettings& settings, engine::Vector3 direction);

// Needs the projection loaded and the depth buffer holding what stands in front; shades only
// where nothing does. Leaves depth writes on, fog and lighting off and the model-view matrix
// changed.
void DrawSky(const engine::RenderSettings& settings, engine::Quaternion cameraRotation);

}  // namespace frontend
