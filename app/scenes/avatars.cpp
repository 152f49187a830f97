/*
 * Builds the avatar pictures once, on the first call, and hands out that same list by reference
 * for the rest of the run.
 */
#include "app/scenes/avatars.h"

#include <memory>
#include <string>

#include "app/scenes/pictures.h"

namespace content {

const std::vector<engine::SpriteRef>& AvatarSprites() {
  static const std::vector<engine::SpriteRef> sprites = [] {
    std::vector<engine::SpriteRef> out;
    for (int i = 0; i < kAvatarCount; ++i)
      out.push_back(PictureSprite("avatar-" + std::to_string(i), AvatarPicture(i)));
    return out;
  }();
  return sprites;
}

}  // namespace content
