// The race display's minimap, on the right between the lap times and the pedals: the track's map
// picture over the minimap camera's view (darkened so that the road stands out on any ground),
// with a dot per racer.
#pragma once

#include "platform/render.h"
#include "platform/scene.h"

namespace content {

inline constexpr float kMiniMapSize = 180;  // canvas units a side
// Laid over the camera's view of the ground, under the map picture.
inline constexpr engine::Color kMiniMapShade{0.04f, 0.06f, 0.12f, 0.5f};

void BuildRaceMinimap(engine::GameObject& canvas, engine::Camera& view);

}  // namespace content
