// The race's on-screen steering wheel as the player sees it: a round rim, three spokes and a
// hub in the buttons' raised look, turned as far as the wheel object is rotated on the screen.
#pragma once

#include "frontend/button_look.h"
#include "platform/ui_widgets.h"

namespace frontend {

// The on-screen controls are named after what they do; the wheel is this one.
inline constexpr const char* kSteeringWheelObject = "SteeringWheel";

bool IsSteeringWheel(const engine::Graphic& g);
// How far the wheel is turned, degrees counter-clockwise: its rotation about the screen's normal.
float WheelTurnDegrees(const engine::Graphic& g);

// Proportions of the wheel, as fractions of its radius.
inline constexpr float kWheelRimInner = 0.78f;  // the rim's inner edge
inline constexpr float kWheelHub = 0.3f;
inline constexpr float kWheelSpoke = 0.16f;  // a spoke's width
// Where the spokes point on an unturned wheel, degrees counter-clockwise from the right.
inline constexpr float kWheelSpokeAngles[] = {0, 180, 270};

// The wheel filling the disc inside `r` (canvas units), turned `turnDegrees` counter-clockwise,
// painted `base` and shaded for `state`. Draws in the reference canvas the caller set up.
void DrawSteeringWheel(const engine::Rect& r, float turnDegrees, engine::Color base,
                       ButtonState state);

}  // namespace frontend
