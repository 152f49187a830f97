// Pictures on the graphics card: files under assets/ loaded once, and textures made from
// pixels (text, glows).
#pragma once

#include <memory>
#include <string>
#include <unordered_map>

#include "platform/texture.h"

namespace frontend {

struct Texture {
  unsigned id = 0;  // 0: no texture (draw the plain colour)
  int width = 0, height = 0;
  // Counts uploads: GL may give a freed texture's name to a new one, this tells them apart.
  unsigned upload = 0;
};

class TextureCache {
 public:
  TextureCache() = default;
  ~TextureCache();
  TextureCache(const TextureCache&) = delete;
  TextureCache& operator=(const TextureCache&) = delete;

  // The texture of a file under assets/; a file that cannot be read warns once and reads
  // as no texture.
  const Texture& Get(const std::string& path);
  // The texture of pixels made at run time, uploaded (with mipmaps) the first time they are
  // drawn; the upload goes when nothing holds those pixels any more.
  const Texture& Get(const std::shared_ptr<const engine::Texture2D>& picture);

 private:
  std::unordered_map<std::string, Texture> loaded_;
  struct Uploaded {
    std::weak_ptr<const engine::Texture2D> picture;
    Texture texture;
  };
  std::unordered_map<const engine::Texture2D*, Uploaded> pictures_;
};

// Uploads RGBA pixels, row 0 at the bottom, repeating and filtered.
Texture UploadRgba(const unsigned char* pixels, int width, int height, bool repeat);
void FreeTexture(Texture& texture);
// A number no upload had before (see Texture::upload).
unsigned NewUploadNumber();

}  // namespace frontend
