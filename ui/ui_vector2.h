// A screen position in fractions of the screen's width and height. Pixel conversions round
// to the nearest integer, halves to even.
#pragma once

#include "platform/math.h"

namespace Orn::UI {

// Screen size and the corner fractions are measured from.
struct UIScreen {
  float width = 0, height = 0;
  float x0 = 0, y0 = 0;
  // The overlay manager's screen, else the engine's with no corner.
  static UIScreen Current();
};

struct UIVector2 {
  float x = 0, y = 0;

  constexpr UIVector2() = default;
  constexpr UIVector2(float x_, float y_) : x(x_), y(y_) {}

  engine::Vector2 ToPixels(const UIScreen& s = UIScreen::Current()) const;
  static UIVector2 FromPixels(engine::Vector2 p, const UIScreen& s = UIScreen::Current());
  // A size or offset in pixels: without the corner.
  engine::Vector2 AsVector2Offset(const UIScreen& s = UIScreen::Current()) const;
};

}  // namespace Orn::UI
