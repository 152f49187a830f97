/*
 * Assembles a car from a CarBuild in one build function held by a prefab; BuildCar makes that
 * prefab and instantiates it at the build's pose. LayoutFor runs first, and its heights and wheel
 * mounts feed the centre of mass, the colliders, the ray-cast wheels and the drawn wheels, so
 * physics and looks agree. The wheel order of the mounts is shared by the WheelSet, the visual
 * pivots and the registry groups, and has to change in all of them together. The WheelSet and the
 * visual object must exist before the components that are given pointers to them.
 */
#include "kits/vehicle/car_factory.h"

#include <algorithm>

#include "kits/vehicle/body_interpolation.h"
#include "kits/vehicle/car_controller.h"
#include "kits/vehicle/player_car_input.h"
#include "kits/vehicle/vehicle_audio.h"
#include "kits/vehicle/vehicle_recovery.h"
#include "kits/vehicle/vehicle_registry.h"
#include "kits/vehicle/wheel_set.h"
#include "kits/vehicle/wheel_visuals.h"
#include "platform/audio.h"
#include "platform/physics.h"
#include "platform/render.h"

namespace vehicle {

using namespace engine;

namespace {

constexpr float kCabinHeight = 0.5f;
constexpr float kTyreWidth = 0.26f;
constexpr float kHalfTrack = 0.8f;
constexpr float kBodyLift = 0.14f;

GameObject& Child(GameObject& parent, const std::string& name, Vector3 at) {
  GameObject& go = GameObject::Create(name);
  go.transform().SetParent(&parent.transform(), false);
  go.transform().SetLocalPosition(at);
  return go;
}

// The size becomes the object's scale, which its children inherit: anything parented to a shape is
// sized in fractions of it, not in metres.
GameObject& Shape(GameObject& parent, const std::string& name, Vector3 at, Vector3 size,
                  Color color, PrimitiveType mesh = PrimitiveType::Box) {
  GameObject& go = Child(parent, name, at);
  go.transform().SetLocalScale(size);
  auto& r = go.AddComponent<MeshRenderer>();
  r.mesh = mesh;
  r.material = MakeMaterial(name, color);
  return go;
}

// Here the size goes on the collider and the object keeps its scale. It has no renderer, so the
// collision boxes stay apart from the drawn shapes.
BoxCollider& Solid(GameObject& parent, const std::string& name, Vector3 center, Vector3 size) {
  GameObject& go = Child(parent, name, center);
  auto& box = go.AddComponent<BoxCollider>();
  box.size = size;
  return box;
}

}  // namespace

CarLayout LayoutFor(Vector3 size, const VehicleTuning& t) {
  CarLayout l;
  // At rest each spring is pressed by a quarter of the car's weight: g / (2 pi f)^2.
  float w = 2 * Mathf::PI * t.suspension.frequency;
  // The car's mass cancels out, so only the frequency matters: at 1.5 Hz and 9.81 m/s², w is 9.42
  // and the sag about 0.11 m. The frequency must not be zero.
  float sag = Physics::gravity().magnitude() / (w * w);
  // At rest a wheel's centre is one tyre radius above the road and its spring still reaches travel
  // - sag below the mount. Adding the two puts the car's origin on the road.
  float mountY = t.tyres.radius + t.suspension.travel - sag;
  // One track for every body, so that a car's width changes its looks, not its grip.
  float x = kHalfTrack;
  // Each axle sits 0.72 m in from its end of the body: a 4 m car gets z = 1.28 and a wheelbase of
  // 2.56 m. Below 1.44 m of length the front and rear mounts would change places.
  float z = size.z * 0.5f - 0.72f;
  l.mounts[0] = {-x, mountY, z};
  l.mounts[1] = {x, mountY, z};
  l.mounts[2] = {-x, mountY, -z};
  l.mounts[3] = {x, mountY, -z};
  // The rays must start inside the body: its bottom stays below the mounts.
  l.clearance = std::min(0.18f, mountY - 0.05f);
  return l;
}

Prefab CarPrefab(const CarBuild& b) {
  // The function keeps its own copy of the build, so the prefab may outlive the argument. The pose
  // is not used in here.
  return Prefab{
      b.name, [b](GameObject& root) {
        const VehicleTuning& t = b.tuning;
        CarLayout layout = LayoutFor(b.size, t);
        Vector3 size = b.size;
        if (b.player) root.tag = "Player";

        auto& rb = root.AddComponent<Rigidbody>();
        rb.SetMass(t.mass);
        rb.SetCenterOfMass({0, layout.centreOfMass, layout.centreOfMassAhead});
        float h = size.y + kCabinHeight;
        rb.SetInertiaTensor({t.mass / 12 * (size.x * size.x + h * h),
                             t.mass / 12 * (size.x * size.x + size.z * size.z),
                             t.mass / 12 * (size.z * size.z + h * h)});
        float bodyMid = layout.clearance + size.y * 0.5f;
        Solid(root, "Chassis", {0, bodyMid, 0}, size);
        // The cabin box rests on top of the chassis box. The "Glass" shape below repeats these
        // numbers, so change both together.
        Solid(root, "Cabin", {0, layout.clearance + size.y + kCabinHeight * 0.5f, -0.2f},
              {size.x * 0.85f, kCabinHeight, size.z * 0.5f});

        auto& wheels = root.AddComponent<WheelSet>();
        wheels.tyres = t.tyres;
        wheels.suspension = t.suspension;
        wheels.sprungMass = t.mass;
        // Even indices are the left wheels, and 0 and 1 the front pair. Only the rear pair has its
        // sideways grip scaled by the tuning.
        for (int i = 0; i < 4; ++i)
          wheels.wheels.push_back(
              {layout.mounts[i], i % 2 == 0, i < 2 ? 1.0f : t.tyres.rearLateralGrip});

        // Added ahead of PlayerCarInput, which looks for a controller on its own object in Awake.
        auto& controller = root.AddComponent<CarController>();
        controller.tuning = t;
        controller.isPlayer = b.player;
        if (b.player) root.AddComponent<PlayerCarInput>();
        root.AddComponent<VehicleRecovery>();
        auto& audio = root.AddComponent<VehicleAudio>();
        audio.engineClip = MakeClip("engine", "sounds/engine.wav", 0.5f);
        audio.skidClip = MakeClip("skid", "sounds/skid.wav", 0.4f);
        audio.impactClips = {MakeClip("hit", "sounds/hit.wav", 0.3f),
                             MakeClip("smash1", "sounds/smash1.wav", 0.5f),
                             MakeClip("smash2", "sounds/smash2.wav", 0.5f)};

        GameObject& visual = Child(root, "Visual", Vector3::zero());
        // Drawn a little higher than its box, so the wheels show beneath it.
        if (b.body) {
          b.body(visual, layout);
        } else {
          // Raising the centre by half the lift and cutting the height by all of it moves only the
          // underside: with the default size and a clearance of 0.18 it goes from 0.18 to 0.32,
          // while the top stays at 0.73.
          Shape(visual, "Body", {0, bodyMid + kBodyLift * 0.5f, 0},
                {size.x, size.y - kBodyLift, size.z}, b.paint);
          Shape(visual, "Glass", {0, layout.clearance + size.y + kCabinHeight * 0.5f, -0.2f},
                {size.x * 0.85f, kCabinHeight, size.z * 0.5f}, {0.1f, 0.12f, 0.16f, 1});
          Shape(visual, "Spoiler", {0, layout.clearance + size.y + 0.12f, -size.z * 0.47f},
                {size.x * 0.9f, 0.06f, 0.3f}, b.paint);
        }
        auto& interpolation = root.AddComponent<BodyInterpolation>();
        interpolation.visual = &visual.transform();

        auto& wheelVisuals = root.AddComponent<WheelVisuals>();
        wheelVisuals.wheelSet = &wheels;
        // How far a tyre must move out for its outer face to stand 3 cm proud of the body's side:
        // 0.1 m for a body 2 m wide, and never inwards for a narrow one. The ray-cast mounts keep
        // their track.
        wheelVisuals.widen = std::max(0.0f, size.x * 0.5f - kTyreWidth * 0.5f + 0.03f - kHalfTrack);
        float d = 2 * t.tyres.radius;
        for (int i = 0; i < 4; ++i) {
          // The pivot is left unscaled, so the spokes under it are sized in metres. Each spoke
          // spans the whole rim, so half a turn shared among them is enough: three bars stand at
          // 0, 60 and 120 degrees.
          GameObject& pivot = Child(visual, "Wheel" + std::to_string(i), layout.mounts[i]);
          GameObject& tyre = Shape(pivot, "Tyre", Vector3::zero(), {d, kTyreWidth, d},
                                   {0.08f, 0.08f, 0.08f, 1}, PrimitiveType::Cylinder);
          // Lays the cylinder on its side, with its axis along the car's width.
          tyre.transform().SetLocalRotation(Quaternion::Euler(0, 0, 90));
          // A child of the scaled tyre: 0.62 of its diameter, and 1.04 of its width so that the
          // rim shows on both faces.
          Shape(tyre, "Rim", Vector3::zero(), {0.62f, 1.04f, 0.62f}, b.rims,
                PrimitiveType::Cylinder);
          // Spokes show the wheel turning.
          for (int k = 0; k < std::max(1, b.rimBars); ++k)
            Shape(pivot, "Spoke", Vector3::zero(), {kTyreWidth * 1.1f, d * 0.55f, 0.07f}, b.rims)
                .transform()
                .SetLocalRotation(Quaternion::Euler(180.0f * k / std::max(1, b.rimBars), 0, 0));
          wheelVisuals.pivots.push_back(&pivot.transform());
        }

        VehicleRegistry& registry = VehicleRegistry::Instance();
        registry.AddVehicle(root);
        // The groups refer to wheels by their place in the list filled above, so they rely on the
        // front pair having been added first.
        registry.SetWheelGroup(root, WheelGroupPosition::Front, {0, 0, 2});
        registry.SetWheelGroup(root, WheelGroupPosition::Rear, {0, 2, 2});
      }};
}

GameObject& BuildCar(const CarBuild& b) {
  return Instantiate(CarPrefab(b), b.pose.position, b.pose.rotation);
}

}  // namespace vehicle
