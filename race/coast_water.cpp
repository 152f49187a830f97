/*
 * Build creates the sea object first, then scatters floating bodies round the land rectangle.
 * AddFloatingBody gives each one a box collider, a rigid body and a Buoyancy with four sample
 * points, and Look hangs coloured meshes below it. At run time Buoyancy asks the sea for its
 * height under those points, while the drawn surface gets its heights from the same function, so
 * bodies and picture follow the same waves.
 */
#include "race/coast_water.h"

#include <cmath>
#include <string>

#include "platform/physics.h"
#include "platform/render.h"
#include "platform/water_surface.h"
#include "race/buoyancy.h"
#include "race/waving_ocean.h"

namespace coast_water {

using engine::Color;
using engine::GameObject;
using engine::Vector3;

namespace {

constexpr float kBuoySpacing = 100;                     // metres along the shore
constexpr float kBuoyOffshore = 8, kBoatOffshore = 28;  // metres out from the beach
constexpr int kBoatEvery = 3;                           // a boat off every third buoy

GameObject& Child(GameObject& parent, const std::string& name) {
  GameObject& go = GameObject::Create(name);
  go.transform().SetParent(&parent.transform(), false);
  return go;
}

// Puts the mesh on a child of its own, so its scale never touches the physics body, whose collider
// is sized in metres. The parts add no collider: a boat's cabin is there for the eye alone.
void Look(GameObject& body, const std::string& name, engine::PrimitiveType shape, Vector3 at,
          Vector3 scale, Color color) {
  GameObject& part = Child(body, name);
  part.transform().SetLocalPosition(at);
  part.transform().SetLocalScale(scale);
  auto& mesh = part.AddComponent<engine::MeshRenderer>();
  mesh.mesh = shape;
  mesh.material = engine::MakeMaterial(name, color);
}

}  // namespace

GameObject& AddFloatingBody(GameObject& parent, const std::string& name, Vector3 position,
                            Vector3 size, float mass) {
  GameObject& go = Child(parent, name);
  go.transform().SetLocalPosition(position);
  auto& box = go.AddComponent<engine::BoxCollider>();
  box.size = size;
  auto& body = go.AddComponent<engine::Rigidbody>();
  body.SetMass(mass);
  body.drag = 0.3f;
  body.angularDrag = 1.5f;
  // The factor 0.4 keeps the points inside the faces: on a 1.2 m cube they lie 0.48 m from the
  // centre, within the 0.6 m half-width, so the vertical start-up rays meet the box.
  auto& buoyancy = go.AddComponent<Buoyancy>();
  // At mid height, so the start-up rays measure the whole thickness under each.
  for (float x : {-0.4f, 0.4f})
    for (float z : {-0.4f, 0.4f}) buoyancy.samplePoints.push_back({x * size.x, 0, z * size.z});
  return go;
}

void Build(GameObject& root, const engine::Bounds& land) {
  // Buoyancy::Awake searches for exactly this name, and does so once, so the sea is made before
  // the first floating body.
  GameObject& ocean = Child(root, "Ocean");
  auto& waves = ocean.AddComponent<WavingOcean>();
  ocean.transform().SetLocalPosition({0, waves.baseHeight, 0});
  auto& surface = ocean.AddComponent<engine::WaterSurface>();
  engine::Ref<WavingOcean> sea(&waves);
  // The Ref is tested at each call, so a sea that is gone gives height 0.
  surface.heightAt = [sea](float x, float z) {
    return sea ? sea->GetWaterHeightAtLocation(x, z) : 0.0f;
  };

  GameObject& floating = Child(root, "Floating");
  const Vector3 lo = land.min(), hi = land.max();
  const float water = waves.baseHeight;
  // Round the four shores: a line of buoys just off the beach, boats moored further out.
  int buoys = 0, boats = 0;
  const float perimeter = 2 * (hi.x - lo.x) + 2 * (hi.z - lo.z);
  // Land of 300 by 200 m has a perimeter of 1000, so buoys stand at 50, 150 and so on to 950: ten
  // buoys, with boats off the 3rd, 6th and 9th.
  for (float along = kBuoySpacing / 2; along < perimeter; along += kBuoySpacing) {
    // Turns the distance along the outline into a point by using up one side after another. On 300
    // by 200 m land, 350 leaves 50 after the first side, so the point is 50 m up the hi.x side,
    // pushed out by `out`.
    auto shore = [&](float out) {
      float d = along;
      if (d < hi.x - lo.x) return Vector3{lo.x + d, 0, lo.z - out};
      d -= hi.x - lo.x;
      if (d < hi.z - lo.z) return Vector3{hi.x + out, 0, lo.z + d};
      d -= hi.z - lo.z;
      if (d < hi.x - lo.x) return Vector3{hi.x - d, 0, hi.z + out};
      d -= hi.x - lo.x;
      return Vector3{lo.x - out, 0, hi.z - d};
    };
    Vector3 at = shore(kBuoyOffshore) + Vector3{0, water + 0.3f, 0};
    GameObject& buoy =
        AddFloatingBody(floating, "Buoy" + std::to_string(++buoys), at, {1.2f, 1.2f, 1.2f}, 60);
    Look(buoy, "BuoyBody", engine::PrimitiveType::Cylinder, {0, 0, 0}, {1.2f, 1.2f, 1.2f},
         {0.85f, 0.15f, 0.1f, 1});
    Look(buoy, "BuoyTop", engine::PrimitiveType::Sphere, {0, 0.85f, 0}, {0.5f, 0.5f, 0.5f},
         {0.95f, 0.95f, 0.9f, 1});
    if (buoys % kBoatEvery != 0) continue;
    Vector3 mooring = shore(kBoatOffshore) + Vector3{0, water + 0.5f, 0};
    GameObject& boat = AddFloatingBody(floating, "Boat" + std::to_string(++boats), mooring,
                                       {3.2f, 1.4f, 10}, 1400);
    boat.transform().SetLocalRotation(engine::Quaternion::Euler(0, 35.0f * boats, 0));
    Look(boat, "Hull", engine::PrimitiveType::Box, {0, 0, 0}, {3.2f, 1.4f, 10},
         {0.95f, 0.95f, 0.97f, 1});
    Look(boat, "Cabin", engine::PrimitiveType::Box, {0, 1.3f, -1.2f}, {2.2f, 1.2f, 3.4f},
         {0.2f, 0.35f, 0.6f, 1});
  }
  // Knocked off the quay: they come down beside its edge and drift there.
  for (int k = 0; k < 4; ++k) {
    // The crates start at 30, 42, 54 and 66 percent of the side and 2.5 to 4.3 m above the water,
    // 5 m out and so inside the buoy line.
    Vector3 at{lo.x + (hi.x - lo.x) * (0.3f + 0.12f * static_cast<float>(k)),
               water + 2.5f + 0.6f * static_cast<float>(k), lo.z - 5};
    GameObject& crate =
        AddFloatingBody(floating, "Crate" + std::to_string(k + 1), at, {1.2f, 1.2f, 1.2f}, 90);
    crate.transform().SetLocalRotation(
        engine::Quaternion::Euler(10.0f * static_cast<float>(k), 25.0f * static_cast<float>(k), 5));
    Look(crate, "CrateBox", engine::PrimitiveType::Box, {0, 0, 0}, {1.2f, 1.2f, 1.2f},
         {0.6f, 0.42f, 0.22f, 1});
  }
}

}  // namespace coast_water
