// The menus' pictures: files under assets/pictures/ that assets/pictures/generate.py
// writes. Every sprite names its file through here, so a renamed file is changed once.
#pragma once

#include <memory>
#include <string>

#include "platform/ui_widgets.h"

namespace content {

// Side of the portraits and trophies, in pixels; the coin and the store's icons are smaller.
inline constexpr int kPictureSize = 128;
inline constexpr int kCoinPictureSize = 64;
inline constexpr int kIconPictureSize = 64;
// The track thumbnails are drawn at the size of the car menu card's picture area.
inline constexpr int kTrackPictureWidth = 440;
inline constexpr int kTrackPictureHeight = 130;
// The settings' audio ON/OFF plates, at their buttons' size.
inline constexpr int kAudioPictureWidth = 160;
inline constexpr int kAudioPictureHeight = 64;

// "pictures/<stem>.png", the path the window loads.
inline std::string PicturePath(const std::string& stem) {
  return "pictures/" + stem + ".png";
}

// A sprite called `name` showing pictures/<stem>.png, `width` x `height` pixels.
inline engine::SpriteRef PictureSprite(const std::string& name, const std::string& stem, int width,
                                       int height) {
  auto s = std::make_shared<engine::Sprite>();
  s->name = name;
  s->texture = PicturePath(stem);
  s->width = width;
  s->height = height;
  return s;
}
// The same, a square of `size` pixels.
inline engine::SpriteRef PictureSprite(const std::string& name, const std::string& stem,
                                       int size = kPictureSize) {
  return PictureSprite(name, stem, size, size);
}

// The avatar pictures' stems ("avatar_<i>", the AI's "ai_avatar_<n>" from 1) and the coin's.
inline std::string AvatarPicture(int index) {
  return "avatar_" + std::to_string(index);
}
inline std::string AiAvatarPicture(int number) {
  return "ai_avatar_" + std::to_string(number);
}
inline constexpr const char* kCoinPicture = "coin";

// A track's thumbnail shows its environment (1 city, 2 desert, 3 snow, 4 coast).
inline std::string TrackPicture(int environment) {
  static const char* const kStems[] = {"track_city", "track_desert", "track_snow", "track_coast"};
  return kStems[(environment >= 1 && environment <= 4 ? environment : 1) - 1];
}
// The store item `key`'s icon ("icon_nitro", ...).
inline std::string StoreIconPicture(const std::string& key) {
  return "icon_" + key;
}
inline constexpr const char* kAudioSelectedPicture = "audio_selected";
inline constexpr const char* kAudioUnselectedPicture = "audio_unselected";
// The rate-us stars, full and empty, kStarPictureSize pixels square.
inline constexpr int kStarPictureSize = 100;
inline constexpr const char* kStarFullPicture = "star_full";
inline constexpr const char* kStarEmptyPicture = "star_empty";

}  // namespace content
