// The endless run's cars: the six player cars of the car menu and the traffic templates.
#include <array>
#include <optional>
#include <string>

#include "app/scenes/car_models.h"
#include "app/scenes/endless_scene.h"
#include "app/scenes/garage_cars.h"
#include "endless/lens_flare.h"
#include "endless/player_control.h"
#include "endless/player_fx.h"
#include "endless/traffic_car.h"
#include "platform/audio.h"
#include "platform/physics.h"
#include "platform/render.h"

using namespace engine;

namespace content::endless {

// Lanes are spread evenly about x 0 and counted from the left. With four lanes, lane 0 would lie
// 1.5 lane widths to the left and lane 3 as far to the right. The lane is not checked against the
// count.
float LaneX(int lane) {
  return (lane - (kLaneCount - 1) / 2.0f) * kLaneWidth;
}

GameObject& Shape(GameObject& parent, const std::string& name, Vector3 localPosition, Vector3 scale,
                  Color color, int primitive) {
  GameObject& go = GameObject::Create(name);
  go.transform().SetParent(&parent.transform(), false);
  go.transform().SetLocalPosition(localPosition);
  go.transform().SetLocalScale(scale);
  auto& renderer = go.AddComponent<MeshRenderer>();
  // `primitive` must hold the number of a PrimitiveType, as the cast does not check it.
  renderer.mesh = static_cast<PrimitiveType>(primitive);
  renderer.material = MakeMaterial(name, color);
  return go;
}

namespace {

// How each car drives on the highway, in "SelectedVehicle" order; its name and paint are the
// garage's.
struct Handling {
  float topSpeed;  // km/h
  float boostSpeed;
  float acceleration;
};
// One row for each car, picked with the same index as its garage entry and its model, so the rows
// have to stay in garage order.
constexpr std::array<Handling, kPlayerCarCount> kHandling{{
    {205, 290, 45},
    {210, 295, 48},
    {215, 300, 50},
    {220, 305, 52},
    {225, 310, 55},
    {230, 320, 58},
}};
// PlayerCar uses one index for both this table and the garage's list. A car added to just one of
// them stops the build here.
static_assert(kPlayerCarCount == kCarCount);

// All player cars are stretched to this size and get a collision box of it, so the choice of car
// changes looks and handling but not how wide a gap it fits through.
constexpr Vector3 kCarBody{1.9f, 1.3f, 4.4f};

// Rims only on the player's car: traffic wheels stay one mesh each.
void Wheels(GameObject& root, std::vector<Ref<Transform>>& out, float halfWidth, float axle,
            float radius, const MaterialRef& rims = nullptr, int bars = 0) {
  // Front wheels first: they are the steered pair.
  const Vector3 places[4] = {{-halfWidth, radius, axle},
                             {halfWidth, radius, axle},
                             {-halfWidth, radius, -axle},
                             {halfWidth, radius, -axle}};
  // Wheels are appended to `out` as front left, front right, rear left, rear right. What is
  // collected is the pivot, not the tyre, so turning a pivot carries the tyre and its rim along.
  for (int i = 0; i < 4; ++i) {
    GameObject& pivot = GameObject::Create("Wheel" + std::to_string(i));
    pivot.transform().SetParent(&root.transform(), false);
    pivot.transform().SetLocalPosition(places[i]);
    BuildCarWheel(pivot, radius, 0.3f, rims, bars);
    out.push_back(&pivot.transform());
  }
}

ParticleSystem& Particles(GameObject& parent, const std::string& name, Vector3 at, Color color,
                          float rate) {
  GameObject& go = GameObject::Create(name);
  go.transform().SetParent(&parent.transform(), false);
  go.transform().SetLocalPosition(at);
  auto& ps = go.AddComponent<ParticleSystem>();
  ps.playOnAwake = false;
  ps.startColor = color;
  ps.emissionRate = rate;
  ps.startLifetime = 0.6f;
  ps.startSpeed = 3;
  ps.maxParticles = 60;
  return ps;
}

}  // namespace

// The prefab holds a function that fills a new object each time one is made. All 40 particles come
// in one burst with no stream after it, and the sound starts by itself with the object.
Prefab ExplosionEffect() {
  return Prefab{"Explosion", [](GameObject& root) {
                  auto& ps = root.AddComponent<ParticleSystem>();
                  ps.loop = false;
                  ps.burst = 40;
                  ps.emissionRate = 0;
                  ps.startColor = {1, 0.55f, 0.1f, 1};
                  ps.startSpeed = 8;
                  ps.startSize = 0.6f;
                  ps.startLifetime = 0.8f;
                  auto& sound = root.AddComponent<AudioSource>();
                  sound.clip = MakeClip("explosion", "sounds/explosion.wav", 0.9f);
                  sound.playOnAwake = true;
                }};
}

// Built like the explosion, but smaller, shorter and without a sound of its own.
Prefab PickupEffect() {
  return Prefab{"PickupSparkle", [](GameObject& root) {
                  auto& ps = root.AddComponent<ParticleSystem>();
                  ps.loop = false;
                  ps.burst = 12;
                  ps.emissionRate = 0;
                  ps.startColor = {1, 0.95f, 0.4f, 1};
                  ps.startSpeed = 3;
                  ps.startSize = 0.25f;
                  ps.startLifetime = 0.4f;
                }};
}

// `index` goes into the tables unchecked, so it must be from 0 to kPlayerCarCount - 1.
Prefab PlayerCar(int index) {
  struct Look {
    Handling handling;
    Color paint, rims;
  };
  // The paint is read when the car is built, so a colour bought in the garage shows on the run.
  return Prefab{
      GarageCars()[index].name, [index](GameObject& root) {
        const Look look{kHandling[index], ChosenPaint(index), ChosenRims(index)};
        root.tag = "Player";
        auto& body = root.AddComponent<Rigidbody>();
        body.SetMass(1200);
        // The car glides on its lanes: no road contact, so no friction to fight.
        body.useGravity = false;
        // Lets the car roll out once the run is over and nothing pushes it any more.
        body.drag = 0.4f;
        // With the height, pitch and roll held, the car can still move sideways and forward and
        // turn about the vertical. As gravity is off, the fixed height is what keeps it level with
        // the road after a crash.
        body.constraints = RigidbodyConstraints::FreezePositionY |
                           RigidbodyConstraints::FreezeRotationX |
                           RigidbodyConstraints::FreezeRotationZ;
        auto& box = root.AddComponent<BoxCollider>();
        box.size = kCarBody;
        // The box is centred at half its height so that its underside lies at y 0, where the
        // wheels touch the road.
        box.center = {0, kCarBody.y / 2, 0};

        const CarModel& model = GarageCarModel(index);
        BuildCarBody(root, model, MakeMaterial("Body", look.paint), kCarBody.x, kCarBody.z);

        auto& engineSound = root.AddComponent<AudioSource>();
        engineSound.clip = MakeClip("engine", "sounds/engine.wav", 0.5f);
        engineSound.loop = true;
        engineSound.playOnAwake = true;
        engineSound.volume = 0.6f;

        auto& fx = root.AddComponent<PlayerFx>();
        fx.magnetActiveFx = &Particles(root, "MagnetFx", {0, 0.8f, 0}, {0.4f, 0.6f, 1, 1}, 30);
        // The body ends at z -2.2, so the boost trail starts 0.2 behind the tail.
        ParticleSystem& boost =
            Particles(root, "BoostFx", {0, 0.5f, -2.4f}, {0.3f, 0.8f, 1, 1}, 80);
        auto& whoosh = boost.gameObject().AddComponent<AudioSource>();
        whoosh.clip = MakeClip("booster", "sounds/booster.wav", 1.0f);
        whoosh.loop = true;
        fx.boostActiveFx = &boost;
        fx.trafficHitExplosionEffect = ExplosionEffect();

        auto& control = root.AddComponent<PlayerControl>();
        control.topSpeed = look.handling.topSpeed;
        control.topSpeedDuringBoost = look.handling.boostSpeed;
        control.acceleration = look.handling.acceleration;
        control.deceleration = 90;
        // The wheels go straight into the control's own list. Hubs lie 0.1 inside the body's
        // sides, at x 0.85, and a model with axle 0.34 has them at z 1.496 in front and behind.
        Wheels(root, control.wheels, kCarBody.x / 2 - 0.1f, model.axle * kCarBody.z,
               model.wheelRadius, MakeMaterial("Rim", look.rims), model.rimBars);
        control.hitSfx = {MakeClip("smash1", "sounds/smash1.wav", 0.5f),
                          MakeClip("smash2", "sounds/smash2.wav", 0.5f),
                          MakeClip("smash3", "sounds/smash3.wav", 0.5f)};
        control.boosterHitSfx = MakeClip("hit", "sounds/hit.wav", 0.3f);
        control.skidSound = MakeClip("skid", "sounds/skid.wav", 0.4f);
      }};
}

namespace {

// A kind of traffic car. The name also picks its model; `size` stretches that model in width and
// length, while its height serves the collision box alone.
struct TrafficLook {
  const char* name;
  Vector3 size;
  Color paint;
  float maximumSpeed;  // km/h, the base of each life's random ceiling
  int copies;
};

// Sixteen cars in all, as many as the road keeps busy.
constexpr std::array<TrafficLook, 6> kTraffic{{
    {"Sedan", {1.8f, 1.4f, 4.2f}, {0.75f, 0.75f, 0.8f, 1}, 60, 4},
    {"Hatch", {1.7f, 1.5f, 3.8f}, {0.2f, 0.5f, 0.6f, 1}, 55, 3},
    {"Pickup", {1.9f, 1.9f, 5.0f}, {0.55f, 0.12f, 0.1f, 1}, 55, 2},
    {"Van", {2.0f, 2.2f, 5.0f}, {0.95f, 0.95f, 0.95f, 1}, 50, 3},
    {"Truck", {2.4f, 3.0f, 8.0f}, {0.2f, 0.35f, 0.6f, 1}, 45, 2},
    {"Bus", {2.5f, 2.9f, 9.0f}, {0.95f, 0.7f, 0.1f, 1}, 45, 2},
}};

// Only lamps the player sees from behind carry a flare. The lens is drawn on the light's own
// object, so it glows as the lamp logic turns the light up and down.
Light& Lamp(GameObject& root, const std::string& name, Vector3 at, Vector3 lens, Color color,
            float intensity, bool flare = true) {
  GameObject& go = GameObject::Create(name);
  go.transform().SetParent(&root.transform(), false);
  go.transform().SetLocalPosition(at);
  // The object is scaled to the lens, so the mesh drawn on it takes the lens's measurements
  // directly.
  go.transform().SetLocalScale(lens);
  auto& light = go.AddComponent<Light>();
  light.type = LightType::Point;
  light.color = color;
  light.intensity = intensity;
  light.range = 4;
  auto& glass = go.AddComponent<MeshRenderer>();
  // The glass has 55% of the light's colour, so an unlit lamp still shows as a darker red or
  // amber.
  glass.material = MakeMaterial(name, {color.r * 0.55f, color.g * 0.55f, color.b * 0.55f, 1});
  if (flare) {
    go.AddComponent<LensFlare>();
    go.AddComponent<Zt_LensFlare>();
  }
  return light;
}

}  // namespace

std::vector<TrafficTemplate> TrafficTemplates() {
  std::vector<TrafficTemplate> out;
  for (const TrafficLook& look : kTraffic) {
    // `look` is copied into the function, so the prefab does not depend on the loop's variable
    // when a car is made later.
    Prefab prefab{
        look.name, [look](GameObject& root) {
          root.tag = "Traffic";
          // Behind the start: the pool places each copy on its first frame.
          root.transform().SetPosition({0, 0, -100});
          auto& body = root.AddComponent<Rigidbody>();
          body.SetMass(1500);
          auto& box = root.AddComponent<BoxCollider>();
          box.size = look.size;
          box.center = {0, look.size.y / 2, 0};
          // The result is used without a null test, so each name in kTraffic needs a model of the
          // same name in TrafficModels. The six listed now all have one.
          const CarModel& model = *TrafficModel(look.name);
          // The last argument leaves out the plain lenses, because the lamps below bring their own
          // glass together with a light.
          BuildCarBody(root, model, MakeMaterial("Body", look.paint), look.size.x, look.size.z, 0,
                       false);
          auto& car = root.AddComponent<Zt_TrafficCar>();
          // The layer is given as a mask with one bit set, not as the layer's number.
          car.layer = 1 << kTrafficLayer;
          car.maximumSpeed = look.maximumSpeed;
          car.bodyCollider = &box;
          // Takes the same width and length as the body above; with other values the lamps would
          // float off it or sink into it.
          CarLampPlaces p = LampPlaces(model, look.size.x, look.size.z);
          Vector3 lens = p.lensSize, signal{lens.x * 0.4f, lens.y, lens.z};
          // The signal sits outside the brake lamp. The brake lens reaches 0.5 of its width from
          // its centre, and the signal covers 0.55 to 0.95, so they do not overlap. On the Sedan
          // the lens is 0.36 wide, the signal 0.144 and the shift 0.27.
          Vector3 aside{lens.x * 0.75f, 0, 0};
          car.headLights = {&Lamp(root, "HeadL", p.head[0], lens, {1, 1, 0.85f, 1}, 1, false),
                            &Lamp(root, "HeadR", p.head[1], lens, {1, 1, 0.85f, 1}, 1, false)};
          // Brake and signal lamps start at intensity 0, so they are dark until the car's logic
          // raises them; the head lamps start lit. In each pair the left lamp comes first, as in
          // CarLampPlaces.
          car.brakeLights = {&Lamp(root, "BrakeL", p.tail[0], lens, {1, 0.05f, 0.05f, 1}, 0),
                             &Lamp(root, "BrakeR", p.tail[1], lens, {1, 0.05f, 0.05f, 1}, 0)};
          car.signalLights = {
              &Lamp(root, "SignalL", p.tail[0] - aside, signal, {1, 0.6f, 0, 1}, 0),
              &Lamp(root, "SignalR", p.tail[1] + aside, signal, {1, 0.6f, 0, 1}, 0)};
          std::vector<Ref<Transform>> wheels;
          // No rims are passed, so each wheel is a bare tyre. The hub places follow from the car's
          // own size, in the same way as for the player's car.
          Wheels(root, wheels, look.size.x / 2 - 0.1f, model.axle * look.size.z, model.wheelRadius);
          car.wheelModels = wheels;
        }};
    // The number of copies travels beside the prefab; no car is made here.
    out.push_back({prefab, look.copies});
  }
  return out;
}

}  // namespace content::endless
