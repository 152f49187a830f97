// Saving the drawn picture as a PNG file.
#pragma once

#include <string>
#include <vector>

namespace frontend {

struct Picture {
  int width = 0, height = 0;
  std::vector<unsigned char> rgba;  // row 0 at the top
};

// Reads the frame being drawn (before it is shown) from the back buffer.
Picture ReadFrame(int width, int height);
// False when the file cannot be written.
bool WritePng(const Picture& picture, const std::string& path);

}  // namespace frontend
