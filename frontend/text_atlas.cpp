#include "frontend/text_atlas.h"

#include <GL/gl.h>

#include <cmath>

namespace frontend {

namespace {
// Pixels left empty right of and below each patch, so no filtering ever reaches a neighbour.
constexpr int kGap = 1;
}  // namespace

TextAtlas::TextAtlas(int width, int height) : packer_(width, height) {
  std::vector<unsigned char> clear(static_cast<size_t>(width) * height * 4, 0);
  texture_ = UploadRgba(clear.data(), width, height, false);
  // A line is laid on pixel for pixel, at whole pixels: the nearest texel is what linear
  // filtering would blend to, at a quarter of the reads.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
}

TextAtlas::~TextAtlas() {
  FreeTexture(texture_);
}

std::optional<TexturePatch> TextAtlas::Place(const unsigned char* rgba, int width, int height) {
  if (!texture_.id) return std::nullopt;
  auto spot = packer_.Place(width + kGap, height + kGap);
  if (!spot) return std::nullopt;
  pending_.push_back(
      {*spot, width, height, {rgba, rgba + static_cast<size_t>(width) * height * 4}});
  const float w = static_cast<float>(texture_.width), h = static_cast<float>(texture_.height);
  TexturePatch patch;
  patch.texture = &texture_;
  patch.width = width;
  patch.height = height;
  patch.u0 = static_cast<float>(spot->x) / w;
  patch.u1 = static_cast<float>(spot->x + width) / w;
  patch.v0 = static_cast<float>(spot->y) / h;
  patch.v1 = static_cast<float>(spot->y + height) / h;
  return patch;
}

void TextAtlas::Commit() {
  if (pending_.empty()) return;
  glBindTexture(GL_TEXTURE_2D, texture_.id);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  for (const Pending& p : pending_)
    glTexSubImage2D(GL_TEXTURE_2D, 0, p.spot.x, p.spot.y, p.width, p.height, GL_RGBA,
                    GL_UNSIGNED_BYTE, p.pixels.data());
  pending_.clear();
}

PackedSpot TextAtlas::SpotOf(const TexturePatch& patch) const {
  return {static_cast<int>(std::lround(patch.u0 * static_cast<float>(texture_.width))),
          static_cast<int>(std::lround(patch.v0 * static_cast<float>(texture_.height)))};
}

void TextAtlas::Free(const TexturePatch& patch) {
  if (patch.texture != &texture_) return;
  packer_.Free(SpotOf(patch), patch.width + kGap, patch.height + kGap);
}

void TextAtlas::Clear() {
  packer_.Clear();
  pending_.clear();
  texture_.upload = NewUploadNumber();
}

}  // namespace frontend
