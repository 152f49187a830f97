// The one look every button shares: a raised face that lights up under the pointer, sinks
// when pressed and greys out when it cannot be used; the chosen button of a group wears a
// gold ring and a tick.
#pragma once

#include "platform/math.h"
#include "platform/ui_widgets.h"

namespace frontend {

enum class ButtonState { Normal, Hovered, Pressed, Disabled };

ButtonState StateOf(const engine::Selectable& s);
// The face colour of a button painted `base`, in `state`.
engine::Color FaceColor(engine::Color base, ButtonState state);

// Where the look draws, in canvas units.
inline constexpr float kPressDepth = 3;  // how far a pressed face sinks
inline constexpr float kBevel = 5;       // the darker lower edge of a raised face
inline constexpr float kChosenRing = 4;  // the gold ring round a chosen button
inline constexpr float kCorner = 12;     // the rounding of a face's corners
inline constexpr engine::Color kChosenGold{1, 0.8f, 0.15f, 1};

}  // namespace frontend
