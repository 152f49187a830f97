/*
 * Shrinks an RGBA picture by one mipmap level on the CPU, blending up to four source texels per
 * channel in whole-number arithmetic.
 */
#include "frontend/mipmaps.h"

#include <algorithm>
#include <cmath>

namespace frontend {

// `src` must hold w × h × 4 bytes, with both sides at least 1. Sizes round down: 5 becomes 2.
std::vector<unsigned char> HalveRgba(const unsigned char* src, int w, int h, int& dw, int& dh) {
  dw = std::max(1, w / 2);
  dh = std::max(1, h / 2);
  std::vector<unsigned char> out(static_cast<size_t>(dw) * dh * 4);
  auto at = [&](int x, int y, int c) {
    // Repeats the border texel, as x0 + 1 can fall outside when a side is 1.
    x = std::clamp(x, 0, w - 1);
    y = std::clamp(y, 0, h - 1);
    return static_cast<int>(src[(static_cast<size_t>(y) * w + x) * 4 + c]);
  };
  for (int j = 0; j < dh; ++j) {
    // A bilinear sample at the new texel's centre, with weights in 1/256 and each pass
    // rounded: the card's blit does exactly this.
    float v =
        (static_cast<float>(j) + 0.5f) * static_cast<float>(h) / static_cast<float>(dh) - 0.5f;
    int y0 = static_cast<int>(std::floor(v));
    int wy = static_cast<int>(std::lround((v - static_cast<float>(y0)) * 256));
    for (int i = 0; i < dw; ++i) {
      float u =
          (static_cast<float>(i) + 0.5f) * static_cast<float>(w) / static_cast<float>(dw) - 0.5f;
      int x0 = static_cast<int>(std::floor(u));
      int wx = static_cast<int>(std::lround((u - static_cast<float>(x0)) * 256));
      unsigned char* p = &out[(static_cast<size_t>(j) * dw + i) * 4];
      for (int c = 0; c < 4; ++c) {
        // Adding 128 rounds to nearest: 10 and 13 mixed evenly give 12.
        int a = (at(x0, y0, c) * (256 - wx) + at(x0 + 1, y0, c) * wx + 128) >> 8;
        int b = (at(x0, y0 + 1, c) * (256 - wx) + at(x0 + 1, y0 + 1, c) * wx + 128) >> 8;
        p[c] = static_cast<unsigned char>((a * (256 - wy) + b * wy + 128) >> 8);
      }
    }
  }
  return out;
}

}  // namespace frontend
