/*
 * Assembles the stage on which a menu shows a car. BuildShowroom makes the camera, the sun and the
 * floor, while StageCar hangs a car under a stage object that the caller supplies. StageCar
 * matches the car's name to a model, has the body built to the car's own size and then sets four
 * wheels round it.
 */
#include "app/scenes/car_model.h"

#include "app/scenes/car_models.h"

using namespace engine;

namespace content {

void BuildShowroom(Vector3 eye, Vector3 lookAt) {
  GameObject& cameraObject = GameObject::Create("Main Camera");
  cameraObject.tag = "MainCamera";
  auto& camera = cameraObject.AddComponent<Camera>();
  camera.clearFlags = CameraClearFlags::SolidColor;
  camera.backgroundColor = {0.1f, 0.12f, 0.18f, 1};
  camera.fieldOfView = 50;
  cameraObject.transform().SetPosition(eye);
  // The look direction is worked out from where the camera stands, so the position has to be set
  // first.
  cameraObject.transform().LookAt(lookAt);

  GameObject& sun = GameObject::Create("Sun");
  sun.AddComponent<Light>().intensity = 1.1f;
  sun.transform().SetEulerAngles({50, 30, 0});

  GameObject& floor = GameObject::Create("Floor");
  floor.transform().SetLocalScale({30, 1, 30});
  auto& floorRenderer = floor.AddComponent<MeshRenderer>();
  floorRenderer.mesh = PrimitiveType::Plane;
  floorRenderer.material = MakeMaterial("floor", {0.16f, 0.17f, 0.2f, 1});
}

void Part(GameObject& parent, const std::string& name, PrimitiveType mesh, Vector3 pos,
          Vector3 scale, const MaterialRef& material, Vector3 euler) {
  GameObject& go = GameObject::Create(name);
  go.transform().SetParent(&parent.transform(), false);
  go.transform().SetLocalPosition(pos);
  go.transform().SetLocalScale(scale);
  go.transform().SetLocalEulerAngles(euler);
  auto& r = go.AddComponent<MeshRenderer>();
  r.mesh = mesh;
  r.material = material;
}

// A car on its stage: its model in the given paint, on wheels with the given rims.
GameObject& StageCar(GameObject& stage, const GarageCar& look, MaterialRef body, MaterialRef rims) {
  GameObject& car = GameObject::Create(std::string("Car_") + look.name);
  car.transform().SetParent(&stage.transform(), false);
  car.transform().SetLocalPosition({0, 0.2f, 0});
  const auto& cars = GarageCars();
  int index = 0;
  // The car is found by its name because `look` carries no index. A name that matches none leaves
  // index 0, the first car's model.
  for (size_t i = 0; i < cars.size(); ++i)
    if (std::string(cars[i].name) == look.name) index = static_cast<int>(i);
  const CarModel& model = GarageCarModel(index);
  BuildCarBody(car, model, body, look.size.x, look.size.z);
  for (int i = 0; i < 4; ++i) {
    GameObject& pivot = GameObject::Create("Wheel" + std::to_string(i));
    pivot.transform().SetParent(&car.transform(), false);
    // Odd wheels are on the right and the first two in front. A car 1.8 wide and 4 long with axle
    // 0.34 gets its front right hub at x 0.78, z 1.36. The hub is one radius up, so the tyre rests
    // on the car's own ground level.
    pivot.transform().SetLocalPosition({(i % 2 ? 1 : -1) * (look.size.x / 2 - 0.12f),
                                        model.wheelRadius,
                                        (i < 2 ? 1 : -1) * model.axle * look.size.z});
    BuildCarWheel(pivot, model.wheelRadius, 0.26f, rims, model.rimBars);
  }
  return car;
}

}  // namespace content
