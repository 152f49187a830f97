// The player's avatar pictures, shared by the main menu (choice) and the car menu
// (the tournament's player entry), indexed by the saved avatar index.
#pragma once

#include <vector>

#include "platform/ui_widgets.h"

namespace content {

inline constexpr int kAvatarCount = 4;

// Small pictures ("avatar-0"...), one per avatar, the same objects on every call.
const std::vector<engine::SpriteRef>& AvatarSprites();

}  // namespace content
