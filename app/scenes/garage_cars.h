// The six cars a player owns, as the garage shows them and the endless run drives them.
#pragma once

#include <array>
#include <span>

#include "platform/math.h"

namespace content {

struct GarageCar {
  const char* name;
  const char* resource;
  int price;
  float speed, acceleration, handling, braking;  // the garage's stat bars, 0..1
  engine::Color body;
  engine::Color rims;
  engine::Vector3 size;  // body length is z
};

inline constexpr int kCarCount = 6;

// In "SelectedVehicle" order.
const std::array<GarageCar, kCarCount>& GarageCars();
std::span<const engine::Color> PaintChoices();
std::span<const engine::Color> RimChoices();

// What the garage painted the car with: the bought choice, or its own colours.
engine::Color ChosenPaint(int car);
engine::Color ChosenRims(int car);

}  // namespace content
