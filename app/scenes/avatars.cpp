#include "app/scenes/avatars.h"

#include <memory>
#include <string>

namespace content {

const std::vector<engine::SpriteRef>& AvatarSprites() {
  static const std::vector<engine::SpriteRef> sprites = [] {
    std::vector<engine::SpriteRef> out;
    for (int i = 0; i < kAvatarCount; ++i) {
      auto s = std::make_shared<engine::Sprite>();
      s->name = "avatar-" + std::to_string(i);
      out.push_back(s);
    }
    return out;
  }();
  return sprites;
}

}  // namespace content
