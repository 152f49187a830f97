// Smaller copies of a picture for drawing it shrunk, made here rather than by the card.
#pragma once

#include <vector>

namespace frontend {

// One mipmap step: RGBA pixels of `width`×`height` filtered down to the next level's size
// (each side halved, at least 1). The same result, byte for byte, as software GL's own
// generation, which compiles a shader the first time and so costs the first frame a
// fifth of a second.
std::vector<unsigned char> HalveRgba(const unsigned char* pixels, int width, int height,
                                     int& halfWidth, int& halfHeight);

}  // namespace frontend
