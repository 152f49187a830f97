/*
 * Copies the GL back buffer into an RGBA picture with its top row first, and encodes such a
 * picture as a PNG file through stb_image_write.
 */
#include "frontend/screenshot.h"

#include <GL/gl.h>
#include <stb/stb_image_write.h>

#include <algorithm>

namespace frontend {

Picture ReadFrame(int width, int height) {
  Picture p;
  p.width = width;
  p.height = height;
  std::vector<unsigned char> bottomUp(static_cast<size_t>(width) * height * 4);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadBuffer(GL_BACK);
  glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
  p.rgba.resize(bottomUp.size());
  size_t row = static_cast<size_t>(width) * 4;
  // GL hands back the bottom row first, so rows are copied in reverse: with a height of 3, output
  // row 0 comes from input row 2.
  for (int y = 0; y < height; ++y)
    std::copy_n(bottomUp.begin() + static_cast<long>((height - 1 - y) * row), row,
                p.rgba.begin() + static_cast<long>(y * row));
  for (size_t i = 3; i < p.rgba.size(); i += 4) p.rgba[i] = 255;  // the window is opaque
  return p;
}

bool WritePng(const Picture& p, const std::string& path) {
  if (p.width <= 0 || p.height <= 0) return false;
  return stbi_write_png(path.c_str(), p.width, p.height, 4, p.rgba.data(), p.width * 4) != 0;
}

}  // namespace frontend
