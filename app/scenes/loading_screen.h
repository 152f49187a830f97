// The loading screen the missions' screens show while the next scene loads: a dark cover
// with a bar. Built hidden; the screen's behaviour shows it.
#pragma once

#include "platform/scene.h"
#include "platform/ui_widgets.h"

namespace content {

struct LoadingScreenParts {
  engine::GameObject* screen = nullptr;
  engine::Image* bar = nullptr;
};
LoadingScreenParts BuildLoadingScreen(engine::GameObject& canvas);

}  // namespace content
