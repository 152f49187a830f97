// The menus' pictures: files under assets/pictures/ that assets/pictures/generate.py
// writes. Every sprite names its file through here, so a renamed file is changed once.
#pragma once

#include <memory>
#include <string>

#include "platform/ui_widgets.h"

namespace content {

// Side of the portraits and trophies, in pixels; the coin is smaller.
inline constexpr int kPictureSize = 128;
inline constexpr int kCoinPictureSize = 64;

// "pictures/<stem>.png", the path the window loads.
inline std::string PicturePath(const std::string& stem) {
  return "pictures/" + stem + ".png";
}

// A sprite called `name` showing pictures/<stem>.png, a square of `size` pixels.
inline engine::SpriteRef PictureSprite(const std::string& name, const std::string& stem,
                                       int size = kPictureSize) {
  auto s = std::make_shared<engine::Sprite>();
  s->name = name;
  s->texture = PicturePath(stem);
  s->width = size;
  s->height = size;
  return s;
}

// The avatar pictures' stems ("avatar_<i>", the AI's "ai_avatar_<n>" from 1) and the coin's.
inline std::string AvatarPicture(int index) {
  return "avatar_" + std::to_string(index);
}
inline std::string AiAvatarPicture(int number) {
  return "ai_avatar_" + std::to_string(number);
}
inline constexpr const char* kCoinPicture = "coin";

}  // namespace content
