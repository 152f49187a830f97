// The race display's minimap, on the right between the lap times and the pedals: the track's map
// picture over the minimap camera's view, with a dot per racer.
#pragma once

#include "platform/render.h"
#include "platform/scene.h"

namespace content {

inline constexpr float kMiniMapSize = 180;  // canvas units a side

void BuildRaceMinimap(engine::GameObject& canvas, engine::Camera& view);

}  // namespace content
