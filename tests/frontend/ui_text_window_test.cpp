// The UI's text comes from one shared texture and its runs are drawn in as few calls as the
// picture allows: the pixels must be the same as drawing each line from a texture of its own
// and each run in the order it was gathered.
#include <GL/gl.h>
#include <SDL_ttf.h>

#include <cmath>
#include <string>
#include <vector>

#include "frontend/assets.h"
#include "frontend/fonts.h"
#include "frontend/textures.h"
#include "frontend/ui_batch.h"
#include "frontend/ui_renderer.h"
#include "window_fixture.h"

namespace frontend_test {
namespace {

using namespace engine;

// The part of a window-pixel box of a picture that is not black, cut out.
struct Cut {
  // Both stay 0 when no lit pixel was found. Otherwise rgb holds width * height * 3 bytes, row by
  // row in rising y.
  int width = 0, height = 0;
  std::vector<unsigned char> rgb;
};
// Works in two passes: the first finds the tightest box round the lit pixels, the second copies
// that whole box, black gaps between letters included. x1 and y1 are exclusive. Trimming drops the
// position, so lines drawn in different places can be compared byte for byte.
Cut NotBlack(const frontend::Picture& p, int x0, int y0, int x1, int y1) {
  // The bounds start inside out, so the first lit pixel sets all four. For x from 0 to 10 they
  // begin as lx = 10, hx = -1; if nothing is lit, hx stays below lx and the empty cut is returned.
  int lx = x1, ly = y1, hx = x0 - 1, hy = y0 - 1;
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x)
      if (Pixel c = At(p, x, y); c.r || c.g || c.b) {
        lx = std::min(lx, x);
        hx = std::max(hx, x);
        ly = std::min(ly, y);
        hy = std::max(hy, y);
      }
  Cut cut;
  if (hx < lx) return cut;
  cut.width = hx - lx + 1;
  cut.height = hy - ly + 1;
  for (int y = ly; y <= hy; ++y)
    for (int x = lx; x <= hx; ++x) {
      Pixel c = At(p, x, y);
      cut.rgb.insert(cut.rgb.end(),
                     {static_cast<unsigned char>(c.r), static_cast<unsigned char>(c.g),
                      static_cast<unsigned char>(c.b)});
    }
  return cut;
}

class UiTextTest : public WindowTest {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    Open([] {});
    Step(1);
    textures_ = std::make_unique<frontend::TextureCache>();
    fonts_ = std::make_unique<frontend::Fonts>();
    // Made last because it is given the other two; TearDown releases the three in the opposite
    // order, before the base fixture's own teardown.
    ui_ = std::make_unique<frontend::UiRenderer>(*textures_, *fonts_);
  }
  void TearDown() override {
    ui_.reset();
    fonts_.reset();
    textures_.reset();
    WindowTest::TearDown();
  }
  // Black matters here: NotBlack takes whatever is not pure black for text.
  void Clear() {
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  }
  // Rounds to the nearest whole pixel: in a window half the reference height, 30 becomes 15 and 25
  // becomes 13.
  int PixelSize(float fontSize) {
    return static_cast<int>(
        std::lround(fontSize * static_cast<float>(height()) / kReferenceHeight));
  }
  // A line as the UI drew it before lines shared a texture: a texture of its own, laid on
  // pixel for pixel, at whole pixels.
  frontend::Picture OwnTextureLine(const std::string& text, int px, bool bold) {
    TTF_Font* font = TTF_OpenFont(frontend::FontPath(bold).c_str(), px);
    EXPECT_NE(font, nullptr);
    SDL_Surface* s = TTF_RenderUTF8_Blended(font, text.c_str(), SDL_Color{255, 255, 255, 255});
    // RGBA32 means the bytes lie in the order R, G, B, A on any machine, as the upload needs.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
    // A surface's pitch can be larger than w * 4, so the rows are copied one by one into a buffer
    // without padding.
    std::vector<unsigned char> px4(static_cast<size_t>(rgba->w) * rgba->h * 4);
    for (int y = 0; y < rgba->h; ++y)
      std::copy_n(static_cast<unsigned char*>(rgba->pixels) + static_cast<size_t>(y) * rgba->pitch,
                  rgba->w * 4, px4.begin() + static_cast<long>(y) * rgba->w * 4);
    frontend::Texture t = frontend::UploadRgba(px4.data(), rgba->w, rgba->h, false);
    // These calls act on the texture bound at the moment, so they rely on UploadRgba leaving t
    // bound. Nearest filtering keeps each texel unmixed with its neighbours.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    Clear();
    ui_->BeginCanvas(width(), height());
    // 40 pixels in from the bottom left; canvas units are window pixels scaled.
    const float sx = static_cast<float>(width()) / kReferenceWidth,
                sy = static_cast<float>(height()) / kReferenceHeight;
    // Dividing by the scale turns pixels into canvas units: at sx = 0.5, 40 pixels are 80 units.
    const float x = 40 / sx, y = 40 / sy, w = static_cast<float>(rgba->w) / sx,
                h = static_cast<float>(rgba->h) / sy;
    frontend::UiBatch batch;
    batch.SetTexture(&t);
    // Canvas y runs up while the surface's first row is the top of the text, so the bottom corners
    // take v = 1 and the top ones v = 0.
    batch.Triangle({x, y}, {x + w, y}, {x + w, y + h}, {0, 1}, {1, 1}, {1, 0});
    batch.Triangle({x, y}, {x + w, y + h}, {x, y + h}, {0, 1}, {1, 0}, {0, 0});
    // The batch holds only a pointer to t, so it must be flushed before the frame is read and
    // before t is freed.
    batch.Flush();
    frontend::Picture p = frontend::ReadFrame(width(), height());
    frontend::FreeTexture(t);
    SDL_FreeSurface(rgba);
    SDL_FreeSurface(s);
    TTF_CloseFont(font);
    return p;
  }
  Cut Whole(const frontend::Picture& p) { return NotBlack(p, 0, 0, p.width, p.height); }

  std::unique_ptr<frontend::TextureCache> textures_;
  std::unique_ptr<frontend::Fonts> fonts_;
  std::unique_ptr<frontend::UiRenderer> ui_;
};

TEST_F(UiTextTest, LinesOnTheSharedTextureLookAsOnTheirOwn) {
  struct Line {
    std::string text;
    float fontSize;
    bool bold;
  };
  const Line lines[] = {{"206.6 KMPH", 30, true}, {"Hits left: 3", 22, false}};
  // 30 * 3 gives bands 90 units high, stacked down from the top. They don't overlap, so each
  // band's cut holds one line only.
  const int rows = static_cast<int>(lines[0].fontSize * 3);  // canvas units per line's band
  auto drawBoth = [&] {
    Clear();
    ui_->BeginCanvas(width(), height());
    for (size_t i = 0; i < std::size(lines); ++i)
      ui_->DrawText(lines[i].text,
                    {50, kReferenceHeight - static_cast<float>(rows) * (i + 1), 1100,
                     static_cast<float>(rows)},
                    lines[i].fontSize, Color::white(), TextAnchor::UpperLeft, lines[i].bold);
    ui_->Flush();
    return frontend::ReadFrame(width(), height());
  };
  auto checkBoth = [&](const char* when) {
    // Taken before the loop, since OwnTextureLine clears the frame and draws over it.
    frontend::Picture both = drawBoth();
    for (size_t i = 0; i < std::size(lines); ++i) {
      Cut own = Whole(OwnTextureLine(lines[i].text, PixelSize(lines[i].fontSize), lines[i].bold));
      Box band = WindowBox({0, kReferenceHeight - static_cast<float>(rows) * (i + 1),
                            kReferenceWidth, static_cast<float>(rows)},
                           width(), height());
      Cut shared = NotBlack(both, band.x0, band.y0, band.x1, band.y1);
      // Two blank cuts would compare equal, so the reference must show something. A failure here
      // leaves only this lambda, not the whole test.
      ASSERT_GT(own.width, 0) << lines[i].text;
      EXPECT_EQ(shared.width, own.width) << lines[i].text << ", " << when;
      EXPECT_EQ(shared.height, own.height) << lines[i].text << ", " << when;
      EXPECT_TRUE(shared.rgb == own.rgb) << lines[i].text << ", " << when;
    }
  };
  checkBoth("first drawn");
  // Many more lines than the texture holds come and go while the two stay in use: the texture
  // fills, starts afresh and gives back the room of lines no longer drawn.
  for (int frame = 0; frame < 200; ++frame) {
    // Asked for again in every pass, before EndFrame, so that these two count as in use
    // throughout.
    for (const Line& l : lines) fonts_->Line(l.text, PixelSize(l.fontSize), l.bold);
    for (int k = 0; k < 12; ++k)
      fonts_->Line("passing line " + std::to_string(frame * 12 + k), PixelSize(30), k % 2 == 0);
    fonts_->EndFrame();
  }
  checkBoth("after many lines came and went");
}

TEST_F(UiTextTest, RunsDrawnInFewerCallsLookAsDrawnInTurn) {
  frontend::Texture white{}, grey{};
  std::vector<unsigned char> px(4 * 4 * 4, 255);
  white = frontend::UploadRgba(px.data(), 4, 4, false);
  // Every fourth byte is alpha: grey is 120 in each colour and 200 in alpha.
  for (size_t i = 0; i < px.size(); ++i) px[i] = i % 4 == 3 ? 200 : 120;
  grey = frontend::UploadRgba(px.data(), 4, 4, false);
  struct Piece {
    const frontend::Texture* texture;
    Rect rect;
    Color color;
  };
  struct Case {
    const char* what;
    std::vector<Piece> pieces;  // a run each
    // Draw calls expected once runs of the same texture have been joined where that is allowed.
    size_t calls;
  };
  // Partly transparent, so an overlap mixes colours and a wrong drawing order shows in the pixels.
  const Color red{1, 0, 0, 0.7f}, blue{0, 0, 1, 0.6f}, green{0, 1, 0, 0.8f};
  // A run may join an earlier one of its texture only if it overlaps nothing drawn between them.
  // In the first case blue, at x 400, clears green's 200 to 300 and joins red: 2 calls. In the
  // last, the second plain piece joins the first, and the small white one over grey joins the
  // white run, which already comes after grey: 3 calls.
  const Case cases[] = {
      {"apart: the plain ones join",
       {{nullptr, {0, 0, 100, 100}, red},
        {&white, {200, 0, 100, 100}, green},
        {nullptr, {400, 0, 100, 100}, blue}},
       2},
      {"each over the last: all in turn",
       {{nullptr, {0, 0, 100, 100}, red},
        {&white, {50, 50, 100, 100}, green},
        {nullptr, {75, 75, 100, 100}, blue}},
       3},
      {"panels and their labels",
       {{nullptr, {0, 0, 200, 100}, red},
        {&white, {20, 20, 100, 40}, green},
        {nullptr, {400, 0, 200, 100}, red},
        {&white, {420, 20, 100, 40}, blue}},
       2},
      {"touching edges count as over",
       {{nullptr, {0, 0, 100, 100}, red},
        {&white, {100, 0, 100, 100}, green},
        {nullptr, {200, 0, 100, 100}, blue}},
       3},
      {"a third texture between",
       {{nullptr, {0, 0, 100, 100}, red},
        {&grey, {300, 0, 100, 100}, green},
        {&white, {0, 300, 100, 100}, blue},
        {nullptr, {300, 300, 100, 100}, red},
        {&white, {320, 20, 50, 50}, blue}},
       3},
  };
  // The shift of 200, 150 is the same for each piece, so overlaps are unchanged. Both textures are
  // one flat colour, so the texture coordinates don't affect the result.
  auto quad = [](frontend::UiBatch& b, const Piece& p) {
    b.SetTexture(p.texture);
    b.SetColor(p.color);
    const Rect& r = p.rect;
    Vector2 a{r.x + 200, r.y + 150}, c{r.x + r.width + 200, r.y + r.height + 150};
    b.Triangle(a, {c.x, a.y}, c, {0, 0}, {1, 0}, {1, 1});
    b.Triangle(a, c, {a.x, c.y}, {0, 0}, {1, 1}, {0, 1});
  };
  for (const Case& c : cases) {
    frontend::UiBatch batch;
    Clear();
    ui_->BeginCanvas(width(), height());
    for (const Piece& p : c.pieces) quad(batch, p);
    // Counted before Flush, while the runs are still gathered.
    EXPECT_EQ(batch.DrawCalls(), c.calls) << c.what;
    batch.Flush();
    frontend::Picture together = frontend::ReadFrame(width(), height());
    Clear();
    ui_->BeginCanvas(width(), height());
    for (const Piece& p : c.pieces) {
      quad(batch, p);
      // Flushing after each piece leaves nothing to join, which gives the strict in-turn picture
      // to compare with.
      batch.Flush();
    }
    frontend::Picture inTurn = frontend::ReadFrame(width(), height());
    EXPECT_TRUE(together.rgba == inTurn.rgba) << c.what;
  }
  // Freed only after the last flush, because the cases and the batch refer to these textures by
  // pointer.
  frontend::FreeTexture(white);
  frontend::FreeTexture(grey);
}

}  // namespace
}  // namespace frontend_test
