/*
 * Turns a widget's interaction flags into one state, then tints the button's painted colour for
 * that state.
 */
#include "frontend/button_look.h"

#include <algorithm>

namespace frontend {

using namespace engine;

// Order decides: disabled beats pressed, and pressed beats hovered, since a held button is
// normally hovered too.
ButtonState StateOf(const Selectable& s) {
  if (!s.IsInteractable()) return ButtonState::Disabled;
  if (s.pressed) return ButtonState::Pressed;
  if (s.hovered) return ButtonState::Hovered;
  return ButtonState::Normal;
}

Color FaceColor(Color base, ButtonState state) {
  switch (state) {
    case ButtonState::Normal:
      return base;
    case ButtonState::Hovered: {
      Color c = Color::Lerp(base, Color::white(), 0.25f);
      // The blend must not change how see-through the button is.
      c.a = base.a;
      return c;
    }
    case ButtonState::Pressed:
      return {base.r * 0.7f, base.g * 0.7f, base.b * 0.7f, base.a};
    case ButtonState::Disabled: {
      // Grey of the same lightness, pushed towards the panels' dark, half see-through.
      float luma = 0.3f * base.r + 0.59f * base.g + 0.11f * base.b;
      // White paint ends at 0.55 and black at 0.2.
      float grey = std::clamp(0.2f + luma * 0.35f, 0.0f, 1.0f);
      return {grey, grey, grey * 1.05f, base.a * 0.6f};
    }
  }
  return base;
}

}  // namespace frontend
