/*
 * Keeps the fixed table of cars and the paint and rim palettes, and works out which colour a car
 * wears now. ChosenPaint and ChosenRims go through one shared helper that reads the saved choice
 * and falls back to the car's own colour from the table.
 */
#include "app/scenes/garage_cars.h"

#include <string>

#include "platform/settings.h"

using namespace engine;

namespace content {

namespace {

const std::array<GarageCar, kCarCount> kCars{{
    {"Falcon",
     "Car_Falcon",
     0,
     0.45f,
     0.5f,
     0.6f,
     0.5f,
     {0.85f, 0.15f, 0.12f, 1},
     {0.75f, 0.75f, 0.78f, 1},
     {1.8f, 0.55f, 4.0f}},
    {"Viper",
     "Car_Viper",
     2500,
     0.6f,
     0.55f,
     0.55f,
     0.6f,
     {0.15f, 0.6f, 0.2f, 1},
     {0.2f, 0.2f, 0.2f, 1},
     {1.9f, 0.45f, 4.3f}},
    {"Bolt",
     "Car_Bolt",
     5000,
     0.65f,
     0.75f,
     0.6f,
     0.55f,
     {0.95f, 0.8f, 0.1f, 1},
     {0.1f, 0.1f, 0.1f, 1},
     {1.7f, 0.5f, 3.8f}},
    {"Titan",
     "Car_Titan",
     8000,
     0.7f,
     0.6f,
     0.5f,
     0.8f,
     {0.2f, 0.3f, 0.8f, 1},
     {0.8f, 0.8f, 0.8f, 1},
     {2.1f, 0.7f, 4.6f}},
    {"Nova",
     "Car_Nova",
     12000,
     0.8f,
     0.8f,
     0.75f,
     0.7f,
     {0.95f, 0.95f, 0.95f, 1},
     {0.9f, 0.5f, 0.1f, 1},
     {1.9f, 0.42f, 4.4f}},
    {"Raptor",
     "Car_Raptor",
     18000,
     0.95f,
     0.9f,
     0.85f,
     0.85f,
     {0.1f, 0.1f, 0.12f, 1},
     {0.95f, 0.75f, 0.2f, 1},
     {2.0f, 0.4f, 4.7f}},
}};

// A saved choice is a position in these lists, so new colours belong at the end: moving an entry
// would repaint cars that already have one.
const Color kPaints[] = {{0.85f, 0.15f, 0.12f, 1}, {0.1f, 0.35f, 0.85f, 1}, {0.1f, 0.7f, 0.3f, 1},
                         {0.95f, 0.8f, 0.1f, 1},   {0.6f, 0.2f, 0.75f, 1},  {0.95f, 0.5f, 0.1f, 1}};
const Color kRims[] = {{0.8f, 0.8f, 0.82f, 1},
                       {0.12f, 0.12f, 0.12f, 1},
                       {0.95f, 0.75f, 0.2f, 1},
                       {0.85f, 0.2f, 0.2f, 1}};

// The garage stores a bought colour as car name + key, an index into the choices.
Color Chosen(int car, const char* key, std::span<const Color> choices, Color own) {
  if (car < 0 || car >= kCarCount) return own;
  int choice = PlayerPrefs::GetInt(std::string(kCars[car].name) + key, -1);
  // With "FalconPaint" saved as 1 the result is the blue at kPaints[1]; an unset key reads -1 and,
  // like an index past the end, gives the car's own colour.
  return choice >= 0 && choice < static_cast<int>(choices.size()) ? choices[choice] : own;
}

}  // namespace

const std::array<GarageCar, kCarCount>& GarageCars() {
  return kCars;
}

std::span<const Color> PaintChoices() {
  return kPaints;
}

std::span<const Color> RimChoices() {
  return kRims;
}

Color ChosenPaint(int car) {
  // The range check is needed here too, because kCars[car] is read as an argument before Chosen
  // can turn a bad index away.
  return Chosen(car, "Paint", kPaints, car >= 0 && car < kCarCount ? kCars[car].body : Color{});
}

Color ChosenRims(int car) {
  return Chosen(car, "Rims", kRims, car >= 0 && car < kCarCount ? kCars[car].rims : Color{});
}

}  // namespace content
