// Mipmaps made on the CPU must be the ones the card would make: a picture drawn shrunk
// looks the same either way.
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "frontend/mipmaps.h"
#include "window_fixture.h"

namespace frontend_test {
namespace {

TEST_F(WindowTest, MipmapsMatchTheCardsOwn) {
  Open([] {});
  // Even sides, odd sides (the filter leans off the texel grid) and the game's picture sizes.
  const int sizes[][2] = {{128, 128}, {160, 64}, {360, 200}, {440, 130}, {100, 100}, {37, 21}};
  std::minstd_rand random(3);
  for (const auto& size : sizes) {
    const int w = size[0], h = size[1];
    std::vector<unsigned char> pixels(static_cast<size_t>(w) * h * 4);
    for (auto& p : pixels) p = static_cast<unsigned char>(random());
    unsigned id = 0;
    glGenTextures(1, &id);
    glBindTexture(GL_TEXTURE_2D, id);
    glTexParameteri(GL_TEXTURE_2D, GL_GENERATE_MIPMAP, GL_TRUE);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    std::vector<unsigned char> level = pixels;
    int lw = w, lh = h;
    for (int i = 1; lw > 1 || lh > 1; ++i) {
      int hw = 0, hh = 0;
      level = frontend::HalveRgba(level.data(), lw, lh, hw, hh);
      std::vector<unsigned char> card(level.size());
      glGetTexImage(GL_TEXTURE_2D, i, GL_RGBA, GL_UNSIGNED_BYTE, card.data());
      ASSERT_EQ(level, card) << w << "x" << h << " level " << i;
      lw = hw;
      lh = hh;
    }
    glDeleteTextures(1, &id);
  }
}

}  // namespace
}  // namespace frontend_test
