/*
 * Turns pixels into GL textures and keeps those loaded from files. Get looks a path up in
 * `loaded_`, and only on a miss decodes the file, turns its rows over and stores what UploadRgba
 * returns. Each upload takes a new number along with its GL id. Uploading and freeing both need a
 * current GL context.
 */
#include "frontend/textures.h"

#include <GL/gl.h>
#include <stb/stb_image.h>

#include <vector>

#include "frontend/assets.h"
#include "frontend/mipmaps.h"
#include "platform/log.h"

namespace frontend {

unsigned NewUploadNumber() {
  static unsigned uploads = 0;
  // Raised before it is returned, so the first upload is 1 and 0 stays for no texture.
  return ++uploads;
}

Texture UploadRgba(const unsigned char* pixels, int width, int height, bool repeat) {
  Texture t;
  t.width = width;
  t.height = height;
  t.upload = NewUploadNumber();
  glGenTextures(1, &t.id);
  glBindTexture(GL_TEXTURE_2D, t.id);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER,
                  repeat ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  GLint wrap = repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
  if (repeat) {
    std::vector<unsigned char> level;
    const unsigned char* from = pixels;
    int w = width, h = height;
    // Down to 1 × 1: with a mipmapping filter GL treats a texture lacking any level as incomplete.
    for (int i = 1; w > 1 || h > 1; ++i) {
      int hw = 0, hh = 0;
      // From the second round on `from` points into `level`: the smaller picture is made before
      // the assignment replaces those pixels.
      level = HalveRgba(from, w, h, hw, hh);
      glTexImage2D(GL_TEXTURE_2D, i, GL_RGBA, hw, hh, 0, GL_RGBA, GL_UNSIGNED_BYTE, level.data());
      from = level.data();
      w = hw;
      h = hh;
    }
  }
  glBindTexture(GL_TEXTURE_2D, 0);
  return t;
}

void FreeTexture(Texture& t) {
  if (t.id) glDeleteTextures(1, &t.id);
  // Back to id 0, so freeing it again does nothing.
  t = Texture{};
}

TextureCache::~TextureCache() {
  for (auto& [path, t] : loaded_) FreeTexture(t);
  for (auto& [key, up] : pictures_) FreeTexture(up.texture);
}

const Texture& TextureCache::Get(const std::string& path) {
  auto it = loaded_.find(path);
  if (it != loaded_.end()) return it->second;
  Texture t;
  int w = 0, h = 0, channels = 0;
  std::string file = AssetPath(path).string();
  unsigned char* data = stbi_load(file.c_str(), &w, &h, &channels, 4);
  if (!data) {
    engine::Debug::LogWarning("cannot load the picture " + file + "; drawing its colour only");
  } else {
    // stb_image gives the top row first; the card wants the bottom row first.
    std::vector<unsigned char> flipped(static_cast<size_t>(w) * h * 4);
    for (int y = 0; y < h; ++y)
      std::copy_n(data + static_cast<size_t>(h - 1 - y) * w * 4, w * 4,
                  flipped.begin() + static_cast<long>(y) * w * 4);
    stbi_image_free(data);
    t = UploadRgba(flipped.data(), w, h, true);
  }
  // A failed load is stored too, with id 0, so it is neither tried nor warned of again.
  return loaded_.emplace(path, t).first->second;
}

}  // namespace frontend
