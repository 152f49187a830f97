// A car as the menus show it on a stage, drawn only; and
// the stage's camera, sun and floor.
#pragma once

#include <string>

#include "app/scenes/garage_cars.h"
#include "platform/render.h"
#include "platform/scene.h"

namespace content {

// The menus' car stage: the camera at `eye` looking at `lookAt`, the sun and the floor.
void BuildShowroom(engine::Vector3 eye, engine::Vector3 lookAt);
// A drawn primitive under `parent`.
void Part(engine::GameObject& parent, const std::string& name, engine::PrimitiveType mesh,
          engine::Vector3 pos, engine::Vector3 scale, const engine::MaterialRef& material,
          engine::Vector3 euler = engine::Vector3::zero());
// The car `look` under `stage`, named "Car_" + its name, built from the garage's model of it.
engine::GameObject& StageCar(engine::GameObject& stage, const GarageCar& look,
                             engine::MaterialRef body, engine::MaterialRef rims);

}  // namespace content
