// The settings page for volumes, window and controls, opened from the main menu's settings.
#pragma once

#include "platform/scene.h"

namespace content {

// Builds the page (hidden) over `parent`; returns its overlay.
engine::GameObject& BuildPlayerSettings(engine::GameObject& parent);

}  // namespace content
