#include "app/scenes/car_model.h"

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

// A car on its stage: body, cabin, glass and four wheels.
GameObject& CarModel(GameObject& stage, const GarageCar& look, MaterialRef body, MaterialRef rims) {
  GameObject& car = GameObject::Create(std::string("Car_") + look.name);
  car.transform().SetParent(&stage.transform(), false);
  car.transform().SetLocalPosition({0, 0.2f, 0});
  Vector3 s = look.size;
  float wheelY = 0.36f;
  Part(car, "Body", PrimitiveType::Box, {0, wheelY + s.y / 2, 0}, s, body);
  Part(car, "Cabin", PrimitiveType::Box, {0, wheelY + s.y + 0.22f, -0.15f * s.z},
       {s.x * 0.85f, 0.45f, s.z * 0.45f}, body);
  Part(car, "Glass", PrimitiveType::Box, {0, wheelY + s.y + 0.24f, 0.08f * s.z},
       {s.x * 0.8f, 0.36f, 0.05f}, MakeMaterial("glass", {0.15f, 0.2f, 0.3f, 1}));
  auto tyre = MakeMaterial("tyre", {0.06f, 0.06f, 0.06f, 1});
  for (int i = 0; i < 4; ++i) {
    float x = (i % 2 ? 1 : -1) * (s.x / 2);
    float z = (i < 2 ? 1 : -1) * (s.z * 0.32f);
    std::string n = "Wheel" + std::to_string(i);
    Part(car, n, PrimitiveType::Cylinder, {x, wheelY, z}, {0.72f, 0.3f, 0.72f}, tyre, {0, 0, 90});
    Part(car, n + "Rim", PrimitiveType::Cylinder, {x * 1.04f, wheelY, z}, {0.42f, 0.3f, 0.42f},
         rims, {0, 0, 90});
  }
  return car;
}

}  // namespace content
