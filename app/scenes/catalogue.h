// The game's scenes, in build order.
#pragma once

#include "platform/engine.h"

namespace content {

void RegisterScenes(engine::SceneCatalogue& catalogue);
// The scene a plain start opens.
inline constexpr const char* kFirstScene = "Consent";

}  // namespace content
