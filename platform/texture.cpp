/*
 * Turns PNG or JPEG bytes into a Texture2D: the leading bytes decide whether stb_image gets to see
 * the data, and its pixels are copied into a vector the texture owns.
 */
#include "platform/texture.h"

#include <stb/stb_image.h>

#include <climits>
#include <cstring>

namespace engine {

namespace {
bool IsPng(const std::string& b) {
  return b.size() >= 8 && std::memcmp(b.data(), "\x89PNG\r\n\x1a\n", 8) == 0;
}
bool IsJpeg(const std::string& b) {
  // char may be signed, so without the casts a 0xFF byte would compare as -1.
  return b.size() >= 3 && static_cast<unsigned char>(b[0]) == 0xFF &&
         static_cast<unsigned char>(b[1]) == 0xD8 && static_cast<unsigned char>(b[2]) == 0xFF;
}
void Fail(std::string* error, const std::string& why) {
  if (error) *error = why;
}
}  // namespace

std::shared_ptr<const Texture2D> DecodeImage(const std::string& bytes, std::string* error) {
  // stb reads many formats; only the two the game downloads are accepted.
  if (!IsPng(bytes) && !IsJpeg(bytes)) {
    Fail(error, "not a PNG or JPEG image");
    return nullptr;
  }
  // stb takes the length as an int.
  if (bytes.size() > static_cast<size_t>(INT_MAX)) {
    Fail(error, "image too large");
    return nullptr;
  }
  int w = 0, h = 0, channels = 0;
  // The final 4 asks for RGBA whatever the file holds; channels receives the file's own count.
  stbi_uc* pixels = stbi_load_from_memory(reinterpret_cast<const stbi_uc*>(bytes.data()),
                                          static_cast<int>(bytes.size()), &w, &h, &channels, 4);
  if (!pixels) {
    const char* why = stbi_failure_reason();
    Fail(error, std::string("cannot decode the image: ") + (why ? why : "unknown reason"));
    return nullptr;
  }
  auto tex = std::make_shared<Texture2D>();
  tex->width = w;
  tex->height = h;
  // The cast makes the product size_t; 2 by 3 pixels give 24 bytes.
  tex->rgba.assign(pixels, pixels + static_cast<size_t>(w) * h * 4);
  stbi_image_free(pixels);
  if (error) error->clear();
  return tex;
}

}  // namespace engine
