// A picture in memory: what a download decodes to and what a material can show.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

struct Texture2D {
  int width = 0;
  int height = 0;
  // width*height RGBA pixels, 8 bits a channel, row 0 at the top.
  std::vector<uint8_t> rgba;
};

// Decodes PNG or JPEG bytes; any other content, or a damaged file, gives null and the
// reason in `error`.
std::shared_ptr<const Texture2D> DecodeImage(const std::string& bytes,
                                             std::string* error = nullptr);

}  // namespace engine
