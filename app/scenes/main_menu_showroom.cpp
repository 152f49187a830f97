/*
 * Stages the menu's backdrop from primitive meshes: a camera, one light, a room, and a turning
 * root that carries the platform and the car. ChosenCar reads the saved car index, and that one
 * index picks the car, its body paint and its rims, so the three always match. Turntable sits on
 * the root and turns it every frame, taking the parts parented to it along, while the room's
 * blocks have no parent and stay still.
 */
#include "app/scenes/main_menu_showroom.h"

#include <string>

#include "app/scenes/car_menu_scene.h"
#include "app/scenes/car_model.h"
#include "app/scenes/garage_cars.h"
#include "platform/render.h"
#include "platform/settings.h"
#include "platform/time.h"

using namespace engine;

namespace content {

namespace {

// Turns its object about the vertical axis; real time, so the car turns in a paused menu too.
class Turntable : public Behaviour {
 public:
  float degreesPerSecond = 14;
  void Update() override {
    // The angle grows without wrapping; at 14 degrees per second a full turn takes about 26
    // seconds.
    angle_ += degreesPerSecond * Time::unscaledDeltaTime();
    transform().SetLocalEulerAngles({0, angle_, 0});
  }

 private:
  // Starting heading in degrees. Update overwrites the object's local rotation with it, so a
  // rotation set on the object elsewhere would not last.
  float angle_ = 150;
};

GameObject& Block(const std::string& name, PrimitiveType mesh, Vector3 pos, Vector3 scale,
                  Color color, GameObject* parent = nullptr) {
  GameObject& go = GameObject::Create(name);
  if (parent) go.transform().SetParent(&parent->transform(), false);
  go.transform().SetLocalPosition(pos);
  go.transform().SetLocalScale(scale);
  auto& r = go.AddComponent<MeshRenderer>();
  r.mesh = mesh;
  r.material = MakeMaterial("showroom-" + name, color);
  return go;
}

int ChosenCar() {
  int car = PlayerPrefs::GetInt("SelectedVehicle", 0);
  // The result indexes GarageCars(), so a saved value outside 0 to kCarCount - 1 falls back to car
  // 0; a stored -1 or kCarCount both give 0.
  return car >= 0 && car < kCarCount ? car : 0;
}

}  // namespace

void BuildMainMenuShowroom() {
  GameObject& cameraObject = GameObject::Create("Main Camera");
  cameraObject.tag = "MainCamera";
  auto& camera = cameraObject.AddComponent<Camera>();
  camera.clearFlags = CameraClearFlags::SolidColor;
  camera.backgroundColor = {0.05f, 0.06f, 0.1f, 1};
  camera.fieldOfView = 50;
  // Low and to the side, so the car sits in the lower half under the menu's title.
  cameraObject.transform().SetPosition({2.9f, 1.3f, -6.0f});
  // LookAt works from the camera's position, so it has to come after SetPosition.
  cameraObject.transform().LookAt({0.2f, 1.75f, 0});

  GameObject& sun = GameObject::Create("Sun");
  sun.AddComponent<Light>().intensity = 1.15f;
  sun.transform().SetEulerAngles({55, 20, 0});

  Block("Floor", PrimitiveType::Plane, {0, 0, 0}, {6, 1, 6}, {0.11f, 0.12f, 0.15f, 1});
  // With its centre at z = 9 and a depth of 0.4, the wall's front face is at 8.8; the light strips
  // at 8.7 sit just in front of it.
  Block("BackWall", PrimitiveType::Box, {0, 4, 9}, {40, 8, 0.4f}, {0.09f, 0.1f, 0.15f, 1});
  // Light strips along the back wall and the ceiling edge: the room's depth.
  for (int i = 0; i < 5; ++i)
    Block("WallLight" + std::to_string(i), PrimitiveType::Box, {-12.0f + 6.0f * i, 3.2f, 8.7f},
          {3.6f, 0.12f, 0.1f}, {0.95f, 0.6f, 0.2f, 1});
  Block("SideWallLeft", PrimitiveType::Box, {-13, 4, 0}, {0.4f, 8, 20}, {0.08f, 0.09f, 0.13f, 1});
  Block("SideWallRight", PrimitiveType::Box, {13, 4, 0}, {0.4f, 8, 20}, {0.08f, 0.09f, 0.13f, 1});

  GameObject& table = GameObject::Create("Turntable");
  table.AddComponent<Turntable>();
  Block("Platform", PrimitiveType::Cylinder, {0, 0.1f, 0}, {7.2f, 0.2f, 7.2f},
        {0.24f, 0.26f, 0.32f, 1}, &table);
  // Wider than the platform (7.6 against 7.2) and lower, so it shows as a ring around the
  // platform's foot.
  Block("PlatformRim", PrimitiveType::Cylinder, {0, 0.06f, 0}, {7.6f, 0.12f, 7.6f},
        {0.95f, 0.55f, 0.12f, 1}, &table);
  int car = ChosenCar();
  StageCar(table, GarageCars()[car], MakeMaterial("showroom-body", ChosenPaint(car)),
           MakeMaterial("showroom-rims", ChosenRims(car)));
}

}  // namespace content
