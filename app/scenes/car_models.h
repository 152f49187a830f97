// The cars as they are drawn: six garage cars and the highway's traffic, each a low-poly
// model made in code from a handful of numbers (body profile, cabin, wheels, extras), shared
// by the garage's turntable, the endless run and the races.
#pragma once

#include <string>
#include <vector>

#include "platform/render.h"
#include "platform/scene.h"

namespace content {

// One cross-section of the body, from the nose (at 0) to the tail (at 1).
struct BodyStation {
  float at;           // fraction of the length from the nose
  float bottom, top;  // metres above the road
  float width;        // fraction of the car's width
};

// The glass house on the body: its windscreen rises from `screenBase` to `screenTop` and
// its rear window falls from `roofEnd` to `rearBase` (fractions of the length from the nose).
struct CabinShape {
  float screenBase = 0, screenTop = 0, roofEnd = 0, rearBase = 0;
  float roof = 0;      // metres above the road; 0: no cabin
  float inset = 0.2f;  // how much narrower the roof is than the base, fraction of width
  float roofThickness = 0.05f;
};

// A painted box on the body (a van's or a truck's load space).
struct CargoShape {
  float from = 0, to = 0;  // fractions of the length from the nose; equal: none
  float top = 0;           // metres above the road
  bool ownColour = false;  // in the cargo colour rather than the paint
};

struct CarModel {
  std::string name;
  float length = 4, width = 1.8f;  // metres, as built; placed models are scaled to fit
  std::vector<BodyStation> body;
  CabinShape cabin;
  CargoShape cargo;
  float wheelRadius = 0.33f;
  float axle = 0.34f;  // front and rear axle from the middle, fraction of the length
  int rimBars = 3;     // bars across the rim: 2 a cross, 3 six spokes
  float wing = 0;      // a rear wing this high above the tail deck; 0: none
  bool scoop = false;  // an air scoop on the bonnet
  bool roofRails = false;
  engine::Color cargoColour{0.92f, 0.92f, 0.9f, 1};
};

// In "SelectedVehicle" order.
const CarModel& GarageCarModel(int index);
// Saloon, hatch, pickup, van, truck, bus, by the traffic names the highway uses.
const CarModel* TrafficModel(const std::string& name);

// The body's lamps, model-local (origin on the road under the middle, +z forward), left
// lamp first; `length` and `width` as the model is placed.
struct CarLampPlaces {
  engine::Vector3 head[2], tail[2];
  engine::Vector3 lensSize;
};
CarLampPlaces LampPlaces(const CarModel& model, float width, float length);

// Builds the body under `parent` ("Body" in `paint`, "Cabin", "Trim", and, with `lamps`,
// four lit lenses), scaled to `width` × `length` and raised by `lift`. Wheels are the
// caller's: each scene turns them its own way.
void BuildCarBody(engine::GameObject& parent, const CarModel& model,
                  const engine::MaterialRef& paint, float width, float length, float lift = 0,
                  bool lamps = true);

// A wheel under `pivot`: a tyre of this radius and width across x, and with `rims` a rim
// with this many bars across it.
engine::GameObject& BuildCarWheel(engine::GameObject& pivot, float radius, float width,
                                  const engine::MaterialRef& rims, int bars);

}  // namespace content
