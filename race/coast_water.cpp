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

GameObject& Child(GameObject& parent, const std::string& name) {
  GameObject& go = GameObject::Create(name);
  go.transform().SetParent(&parent.transform(), false);
  return go;
}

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
  auto& buoyancy = go.AddComponent<Buoyancy>();
  // At mid height, so the start-up rays measure the whole thickness under each.
  for (float x : {-0.4f, 0.4f})
    for (float z : {-0.4f, 0.4f}) buoyancy.samplePoints.push_back({x * size.x, 0, z * size.z});
  return go;
}

void Build(GameObject& root, const engine::Bounds& land) {
  GameObject& ocean = Child(root, "Ocean");
  auto& waves = ocean.AddComponent<WavingOcean>();
  ocean.transform().SetLocalPosition({0, waves.baseHeight, 0});
  auto& surface = ocean.AddComponent<engine::WaterSurface>();
  engine::Ref<WavingOcean> sea(&waves);
  surface.heightAt = [sea](float x, float z) {
    return sea ? sea->GetWaterHeightAtLocation(x, z) : 0.0f;
  };

  GameObject& floating = Child(root, "Floating");
  const Vector3 lo = land.min(), hi = land.max();
  const float water = waves.baseHeight;
  // Buoys in a line off the two long shores, a few boats further out, crates off one edge.
  int count = 0;
  for (float side : {-1.0f, 1.0f}) {
    float x = side < 0 ? lo.x - 14 : hi.x + 14;
    for (float t = 0.1f; t < 0.95f; t += 0.2f) {
      float z = lo.z + (hi.z - lo.z) * t;
      GameObject& buoy = AddFloatingBody(floating, "Buoy" + std::to_string(++count),
                                         {x, water + 0.3f, z}, {1.2f, 1.2f, 1.2f}, 60);
      Look(buoy, "BuoyBody", engine::PrimitiveType::Cylinder, {0, 0, 0}, {1.2f, 1.2f, 1.2f},
           {0.85f, 0.15f, 0.1f, 1});
      Look(buoy, "BuoyTop", engine::PrimitiveType::Sphere, {0, 0.85f, 0}, {0.5f, 0.5f, 0.5f},
           {0.95f, 0.95f, 0.9f, 1});
    }
  }
  count = 0;
  for (float t : {0.25f, 0.6f}) {
    for (float side : {-1.0f, 1.0f}) {
      float x = side < 0 ? lo.x - 45 : hi.x + 45;
      float z = lo.z + (hi.z - lo.z) * t;
      GameObject& boat = AddFloatingBody(floating, "Boat" + std::to_string(++count),
                                         {x, water + 0.5f, z}, {2.6f, 1.2f, 7}, 900);
      boat.transform().SetLocalRotation(engine::Quaternion::Euler(0, 20.0f * side + 10 * t, 0));
      Look(boat, "Hull", engine::PrimitiveType::Box, {0, 0, 0}, {2.6f, 1.2f, 7},
           {0.95f, 0.95f, 0.97f, 1});
      Look(boat, "Cabin", engine::PrimitiveType::Box, {0, 1.1f, -0.8f}, {1.8f, 1.0f, 2.4f},
           {0.2f, 0.35f, 0.6f, 1});
    }
  }
  // Knocked off the quay: they come down beside its edge, drifting out.
  for (int k = 0; k < 4; ++k) {
    Vector3 at{lo.x + (hi.x - lo.x) * (0.3f + 0.12f * k), water + 2.5f + 0.6f * k, lo.z - 6};
    GameObject& crate =
        AddFloatingBody(floating, "Crate" + std::to_string(k + 1), at, {1.2f, 1.2f, 1.2f}, 90);
    crate.transform().SetLocalRotation(engine::Quaternion::Euler(10.0f * k, 25.0f * k, 5));
    Look(crate, "CrateBox", engine::PrimitiveType::Box, {0, 0, 0}, {1.2f, 1.2f, 1.2f},
         {0.6f, 0.42f, 0.22f, 1});
  }
}

}  // namespace coast_water
