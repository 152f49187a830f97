// One texture holding many small pictures: the lines of text on screen. A software renderer
// pays for every draw call and every change of texture; lines on one texture are drawn
// together, in one call where nothing lies between them.
#pragma once

#include <optional>
#include <vector>

#include "frontend/shelf_packer.h"
#include "frontend/textures.h"

namespace frontend {

// A picture's place on a texture: texture coordinates of its corners, `v0` at its top row.
struct TexturePatch {
  const Texture* texture = nullptr;
  int width = 0, height = 0;  // pixels
  float u0 = 0, v0 = 0, u1 = 1, v1 = 1;
};

class TextAtlas {
 public:
  TextAtlas(int width, int height);
  ~TextAtlas();
  TextAtlas(const TextAtlas&) = delete;
  TextAtlas& operator=(const TextAtlas&) = delete;

  // Finds room for RGBA pixels (row 0 at the top) on the texture; none when there is none.
  // They reach the texture at the next Commit.
  std::optional<TexturePatch> Place(const unsigned char* rgba, int width, int height);
  // Sends the pixels placed since the last Commit to the texture. Changing a texture that a
  // frame still being drawn samples waits for that frame.
  void Commit();
  // Gives back the room of a patch Place returned.
  void Free(const TexturePatch& patch);
  // Frees every patch. The texture tells itself apart from before (Texture::upload), so a
  // picture kept of what it showed is not taken for what it shows next.
  void Clear();
  const Texture& texture() const { return texture_; }

 private:
  struct Pending {
    PackedSpot spot;
    int width, height;
    std::vector<unsigned char> pixels;
  };
  PackedSpot SpotOf(const TexturePatch& patch) const;

  Texture texture_;
  ShelfPacker packer_;
  std::vector<Pending> pending_;
};

}  // namespace frontend
