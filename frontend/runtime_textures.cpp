// Pixels a behaviour made at run time, on the card.
#include <algorithm>
#include <vector>

#include "frontend/textures.h"

namespace frontend {

const Texture& TextureCache::Get(const std::shared_ptr<const engine::Texture2D>& picture) {
  static const Texture kNone;
  if (!picture || picture->width <= 0 || picture->height <= 0 ||
      picture->rgba.size() < static_cast<size_t>(picture->width) * picture->height * 4)
    return kNone;
  auto it = pictures_.find(picture.get());
  if (it != pictures_.end() && it->second.picture.lock() == picture) return it->second.texture;
  // A new picture: the ones nobody holds (a billboard's last advert) go first, and with them
  // one that was at this address before.
  for (auto old = pictures_.begin(); old != pictures_.end();) {
    if (old->second.picture.expired() || old->first == picture.get()) {
      FreeTexture(old->second.texture);
      old = pictures_.erase(old);
    } else {
      ++old;
    }
  }
  const int w = picture->width, h = picture->height;
  // Row 0 is the top of a picture and the bottom of a texture.
  std::vector<unsigned char> flipped(static_cast<size_t>(w) * h * 4);
  for (int y = 0; y < h; ++y)
    std::copy_n(picture->rgba.begin() + static_cast<long>(h - 1 - y) * w * 4, w * 4,
                flipped.begin() + static_cast<long>(y) * w * 4);
  Uploaded up{picture, UploadRgba(flipped.data(), w, h, true)};
  return pictures_.emplace(picture.get(), up).first->second.texture;
}

}  // namespace frontend
