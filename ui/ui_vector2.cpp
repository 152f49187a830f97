/*
 * Converts between screen fractions and whole pixels. Positions include the screen's corner, while
 * offsets leave it out.
 */
#include "ui/ui_vector2.h"

#include <cmath>

#include "platform/time.h"
#include "ui/ui_overlay.h"

namespace Orn::UI {

UIScreen UIScreen::Current() {
  if (auto* m = UIOverlayManager::Get()) {
    UIScreen s{m->screenWidth, m->screenHeight, 0, 0};
    // Only the corner comes from the custom rectangle; width and height stay the manager's.
    if (m->customScreenRect) {
      s.x0 = m->customScreenRect->x;
      s.y0 = m->customScreenRect->y;
    }
    return s;
  }
  return {static_cast<float>(engine::Screen::width()), static_cast<float>(engine::Screen::height()),
          0, 0};
}

engine::Vector2 UIVector2::ToPixels(const UIScreen& s) const {
  return {std::nearbyint(s.x0 + x * s.width), std::nearbyint(s.y0 + y * s.height)};
}

// Undoes ToPixels up to rounding: with x0 = 100 and width 800, pixel 300 gives 200 / 800 = 0.25.
// Width and height must not be zero.
UIVector2 UIVector2::FromPixels(engine::Vector2 p, const UIScreen& s) {
  return {(1.0f / s.width) * std::nearbyint(p.x - s.x0),
          (1.0f / s.height) * std::nearbyint(p.y - s.y0)};
}

engine::Vector2 UIVector2::AsVector2Offset(const UIScreen& s) const {
  return {std::nearbyint(x * s.width), std::nearbyint(y * s.height)};
}

}  // namespace Orn::UI
