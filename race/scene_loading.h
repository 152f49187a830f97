// The level and car selections' loading: an optional wait, then the next scene loaded
// asynchronously while the loading bar follows it.
#pragma once

#include <memory>
#include <string>

#include "platform/routine.h"
#include "platform/ui_widgets.h"

namespace scene_loading {

// A load stands ready to switch scenes at 0.9: the bar shows it full from there.
float BarFill(float progress);
// Waits `waitSeconds` (none when 0), then starts loading `scene` into `*async`.
engine::Routine LoadAfter(float waitSeconds, std::string scene,
                          std::shared_ptr<engine::AsyncOperation>* async);
// One frame of the bar: it follows the load while there is one.
void FollowLoad(const std::shared_ptr<engine::AsyncOperation>& async, engine::Image* bar);

}  // namespace scene_loading
