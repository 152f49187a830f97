// The player's avatar pictures, shared by the main menu (choice) and the car menu
// (the tournament's player entry), indexed by the saved avatar index.
#pragma once

#include <vector>

#include "platform/math.h"
#include "platform/ui_widgets.h"

namespace content {

inline constexpr int kAvatarCount = 4;
inline constexpr engine::Color kAvatarColors[kAvatarCount] = {
    {0.9f, 0.3f, 0.3f, 1}, {0.3f, 0.7f, 0.95f, 1}, {0.4f, 0.85f, 0.4f, 1}, {0.95f, 0.75f, 0.2f, 1}};

// Small pictures ("avatar-0"...), one per avatar, the same objects on every call.
const std::vector<engine::SpriteRef>& AvatarSprites();

}  // namespace content
