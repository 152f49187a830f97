/*
 * Turns tables of proportions into car meshes and places them in the scene as coloured parts. A
 * model comes from the garage table by index or the traffic table by name; its body stations are
 * interpolated, joined into rings and lofted, and the cabin, trim and cargo are fitted to the
 * resulting outline. Meshes are built at the model's own size and cached by the model's address,
 * then stretched to the requested width and length when placed. Lamps and wheels are separate
 * objects, so they are computed for the placed size instead of being stretched with the body.
 */
#include "app/scenes/car_models.h"

#include <algorithm>
#include <map>

#include "platform/mesh_builder.h"

using namespace engine;

namespace content {

namespace {

// Each number is a shape a player can tell apart from the side: a three-box saloon, a
// long-bonnet coupé, a short hatch, a tall estate on big wheels, a fastback and a wedge.
const std::vector<CarModel>& GarageModels() {
  // Built on the first call and not changed afterwards, so a model's address stays good for the
  // whole run. MeshesOf relies on that, since it uses the address as its key.
  static const std::vector<CarModel> models = [] {
    std::vector<CarModel> m(6);
    m[0].name = "Falcon";  // saloon
    m[0].length = 4.0f;
    m[0].width = 1.8f;
    // Stations go from nose to tail with `at` rising from 0 to 1. BodyAt walks them in this order
    // and takes the first one at or past the point asked for, so an unsorted list would give wrong
    // sections.
    m[0].body = {{0, 0.30f, 0.70f, 0.88f}, {0.06f, 0.25f, 0.86f, 1},     {0.30f, 0.25f, 0.94f, 1},
                 {0.78f, 0.25f, 0.98f, 1}, {0.96f, 0.28f, 0.95f, 0.96f}, {1, 0.36f, 0.84f, 0.9f}};
    m[0].cabin = {0.30f, 0.46f, 0.68f, 0.80f, 1.42f, 0.22f};
    m[0].rimBars = 3;
    m[1].name = "Viper";  // coupé: a long bonnet with a scoop, the cabin set far back
    m[1].length = 4.3f;
    m[1].width = 1.9f;
    m[1].body = {{0, 0.28f, 0.66f, 0.9f},
                 {0.05f, 0.22f, 0.80f, 1},
                 {0.45f, 0.22f, 0.90f, 1},
                 {0.86f, 0.22f, 0.95f, 1},
                 {1, 0.30f, 0.92f, 0.94f}};
    m[1].cabin = {0.46f, 0.60f, 0.74f, 0.90f, 1.27f, 0.26f};
    m[1].scoop = true;
    m[1].rimBars = 2;
    m[2].name = "Bolt";  // hatch: short, tall, the back cut off square
    m[2].length = 3.8f;
    m[2].width = 1.7f;
    m[2].body = {{0, 0.30f, 0.72f, 0.9f},
                 {0.06f, 0.25f, 0.86f, 1},
                 {0.26f, 0.25f, 0.96f, 1},
                 {0.97f, 0.26f, 1.0f, 1},
                 {1, 0.30f, 0.98f, 0.96f}};
    m[2].cabin = {0.26f, 0.44f, 0.93f, 0.985f, 1.55f, 0.18f};
    m[2].wing = 0.04f;
    m[2].rimBars = 4;
    m[3].name = "Titan";  // estate on big wheels, roof rails
    m[3].length = 4.6f;
    m[3].width = 2.1f;
    m[3].body = {{0, 0.46f, 0.94f, 0.9f},
                 {0.05f, 0.40f, 1.10f, 1},
                 {0.30f, 0.40f, 1.18f, 1},
                 {0.98f, 0.42f, 1.16f, 1},
                 {1, 0.48f, 1.12f, 0.96f}};
    m[3].cabin = {0.30f, 0.42f, 0.95f, 0.995f, 1.86f, 0.1f};
    m[3].wheelRadius = 0.40f;
    m[3].roofRails = true;
    m[3].rimBars = 3;
    m[4].name = "Nova";  // fastback: the rear glass runs down to the tail
    m[4].length = 4.4f;
    m[4].width = 1.9f;
    m[4].body = {{0, 0.26f, 0.60f, 0.9f},
                 {0.06f, 0.20f, 0.73f, 1},
                 {0.36f, 0.20f, 0.84f, 1},
                 {0.92f, 0.22f, 0.86f, 1},
                 {1, 0.30f, 0.80f, 0.94f}};
    m[4].cabin = {0.36f, 0.52f, 0.62f, 0.98f, 1.24f, 0.28f};
    m[4].rimBars = 5;
    m[5].name = "Raptor";  // wedge: a low nose rising to a high tail under a big wing
    m[5].length = 4.7f;
    m[5].width = 2.0f;
    m[5].body = {{0, 0.22f, 0.42f, 0.86f},
                 {0.1f, 0.18f, 0.60f, 1},
                 {0.45f, 0.18f, 0.80f, 1},
                 {0.92f, 0.20f, 0.90f, 1},
                 {1, 0.30f, 0.88f, 0.94f}};
    m[5].cabin = {0.38f, 0.53f, 0.66f, 0.84f, 1.12f, 0.36f};
    m[5].wing = 0.38f;
    m[5].rimBars = 2;
    return m;
  }();
  return models;
}

// The same kind of table as the garage's, but looked up by name, so the order here is free while
// the names have to match those of the highway's traffic list.
const std::vector<CarModel>& TrafficModels() {
  static const std::vector<CarModel> models = [] {
    std::vector<CarModel> m(6);
    m[0].name = "Sedan";
    m[0].length = 4.2f;
    m[0].width = 1.8f;
    m[0].body = {{0, 0.32f, 0.74f, 0.9f},
                 {0.06f, 0.28f, 0.88f, 1},
                 {0.28f, 0.28f, 0.95f, 1},
                 {0.80f, 0.28f, 0.98f, 1},
                 {1, 0.36f, 0.88f, 0.92f}};
    m[0].cabin = {0.28f, 0.44f, 0.70f, 0.82f, 1.45f, 0.18f};
    m[1].name = "Hatch";
    m[1].length = 3.8f;
    m[1].width = 1.7f;
    m[1].body = {{0, 0.32f, 0.74f, 0.9f},
                 {0.07f, 0.28f, 0.88f, 1},
                 {0.28f, 0.28f, 0.96f, 1},
                 {1, 0.30f, 1.0f, 0.96f}};
    m[1].cabin = {0.28f, 0.46f, 0.92f, 0.99f, 1.52f, 0.16f};
    m[2].name = "Pickup";  // a tall cab and an open load bed behind it
    m[2].length = 5.0f;
    m[2].width = 1.9f;
    m[2].body = {{0, 0.42f, 0.96f, 0.9f}, {0.05f, 0.38f, 1.10f, 1}, {1, 0.38f, 1.14f, 1}};
    m[2].cabin = {0.26f, 0.36f, 0.52f, 0.56f, 1.88f, 0.08f};
    m[2].wheelRadius = 0.40f;
    m[3].name = "Van";  // a short bonnet, then one tall box
    m[3].length = 5.0f;
    m[3].width = 2.0f;
    m[3].body = {{0, 0.32f, 0.86f, 0.92f}, {0.06f, 0.30f, 1.0f, 1}, {1, 0.30f, 1.05f, 1}};
    m[3].cabin = {0.10f, 0.26f, 0.27f, 0.28f, 2.1f, 0.04f};
    // The load box starts at 0.27, exactly where the cabin's roof ends, and rises to 2.2, just
    // above the roof at 2.1. The steep rear glass therefore ends up inside the box.
    m[3].cargo = {0.27f, 1.0f, 2.2f, false};
    m[4].name = "Truck";  // a cab with a load box in its own colour
    m[4].length = 8.0f;
    m[4].width = 2.4f;
    m[4].body = {{0, 0.45f, 1.30f, 0.96f}, {0.02f, 0.42f, 1.35f, 1}, {1, 0.45f, 1.30f, 1}};
    m[4].cabin = {0.02f, 0.10f, 0.22f, 0.23f, 2.7f, 0.05f};
    m[4].cargo = {0.25f, 1.0f, 3.0f, true};
    m[4].wheelRadius = 0.5f;
    m[4].axle = 0.36f;
    m[5].name = "Bus";  // a long box with a band of windows under a painted roof
    m[5].length = 9.0f;
    m[5].width = 2.5f;
    m[5].body = {{0, 0.35f, 1.35f, 0.98f}, {0.01f, 0.32f, 1.40f, 1}, {1, 0.35f, 1.40f, 1}};
    // The seventh value replaces the default roof thickness: the painted slab reaches from the
    // glass at 2.55 up to 3.0.
    m[5].cabin = {0.0f, 0.01f, 0.99f, 1.0f, 2.55f, 0.03f, 0.45f};
    m[5].wheelRadius = 0.5f;
    m[5].axle = 0.33f;
    return m;
  }();
  return models;
}

// A slice of the body in metres, with the station's width fraction already turned into half the
// real width.
struct Section {
  float bottom, top, halfWidth;
};

// The body's section at fraction `f` of the length, between the stations round it.
Section BodyAt(const CarModel& m, float f) {
  // The list must have at least one station. Points before the first or after the last take that
  // end's section. On the Falcon, 0.18 lies halfway between the stations at 0.06 and 0.30, so the
  // top is 0.90 and the half width 0.9.
  const auto& s = m.body;
  if (f <= s.front().at) return {s.front().bottom, s.front().top, s.front().width * m.width / 2};
  for (size_t i = 1; i < s.size(); ++i) {
    if (f > s[i].at) continue;
    // The lower bound keeps the division finite when two stations lie almost on top of each other.
    float t = (f - s[i - 1].at) / std::max(1e-4f, s[i].at - s[i - 1].at);
    return {Mathf::Lerp(s[i - 1].bottom, s[i].bottom, t), Mathf::Lerp(s[i - 1].top, s[i].top, t),
            Mathf::Lerp(s[i - 1].width, s[i].width, t) * m.width / 2};
  }
  return {s.back().bottom, s.back().top, s.back().width * m.width / 2};
}

// Turns a fraction from the nose into model z, with +z forward and the origin at the middle. For a
// car 4 m long, 0 gives 2, 0.25 gives 1 and 1 gives -2.
float ZAt(const CarModel& m, float f) {
  return m.length / 2 - f * m.length;
}

// Six corners round the body: a flat floor, sides bulging at two fifths of the height, a
// narrower top.
std::vector<Vector3> BodyRing(const CarModel& m, float f) {
  Section s = BodyAt(m, f);
  float z = ZAt(m, f), mid = s.bottom + 0.45f * (s.top - s.bottom), w = s.halfWidth;
  return {{-w * 0.92f, s.bottom, z}, {w * 0.92f, s.bottom, z}, {w, mid, z},
          {w * 0.9f, s.top, z},      {-w * 0.9f, s.top, z},    {-w, mid, z}};
}

// A four-cornered ring across the car, starting at the lower left and running the same way round
// as BodyRing. Rings lofted together need matching corners in matching order, or the sides would
// twist.
std::vector<Vector3> Trapezoid(float z, float bottom, float top, float wBottom, float wTop) {
  return {{-wBottom, bottom, z}, {wBottom, bottom, z}, {wTop, top, z}, {-wTop, top, z}};
}

// A model's finished meshes. Body and trim are built for each model; cabin and cargo stay null
// when the model has none, and BuildCarBody tests for that.
struct Meshes {
  TriangleMeshRef body, cabin, trim, cargo;
};

// Works in metres at the model's own length and width, with y 0 on the road. What goes into which
// builder decides its material later: body takes the paint, cabin the glass, trim the dark
// plastic.
Meshes MakeMeshes(const CarModel& m) {
  Meshes out;
  MeshBuilder body, cabin, trim, cargo;
  std::vector<std::vector<Vector3>> rings;
  for (const BodyStation& s : m.body) rings.push_back(BodyRing(m, s.at));
  body.Loft(rings);

  const CabinShape& c = m.cabin;
  if (c.roof > 0) {
    // The cabin sits a little into the body so no seam shows along the waist.
    auto base = [&](float f) { return BodyAt(m, f).top - 0.02f; };
    auto wBase = [&](float f) { return BodyAt(m, f).halfWidth * 0.86f; };
    // The inset comes off the same 0.86 share the waist uses. The Falcon, 1.8 wide with inset
    // 0.22, gets a roof half width of 0.9 * 0.64 = 0.576.
    float wRoof = m.width / 2 * (0.86f - c.inset);
    // Four rings from front to back: foot of the windscreen, top of the windscreen, end of the
    // roof, foot of the rear window. The two outer rings are just 0.02 high and end level with the
    // body's top, so the glass slopes down into the body instead of ending in a wall.
    cabin.Loft(
        {Trapezoid(ZAt(m, c.screenBase), base(c.screenBase), base(c.screenBase) + 0.02f,
                   wBase(c.screenBase), wBase(c.screenBase)),
         Trapezoid(ZAt(m, c.screenTop), base(c.screenTop), c.roof, wBase(c.screenTop), wRoof),
         Trapezoid(ZAt(m, c.roofEnd), base(c.roofEnd), c.roof, wBase(c.roofEnd), wRoof),
         Trapezoid(ZAt(m, c.rearBase), base(c.rearBase), base(c.rearBase) + 0.02f,
                   wBase(c.rearBase), wBase(c.rearBase))});
    float roofTop = c.roof + c.roofThickness;
    // The roof slab joins the body mesh so that it takes the paint. It starts 0.01 below the top
    // of the glass and is 3% wider at its lower edge, which hides the joint.
    body.Loft({Trapezoid(ZAt(m, c.screenTop), c.roof - 0.01f, roofTop, wRoof * 1.03f, wRoof),
               Trapezoid(ZAt(m, c.roofEnd), c.roof - 0.01f, roofTop, wRoof * 1.03f, wRoof)});
    if (m.roofRails)
      for (float side : {-1.0f, 1.0f})
        trim.Box(
            {side * wRoof * 0.85f, roofTop + 0.05f, (ZAt(m, c.screenTop) + ZAt(m, c.roofEnd)) / 2},
            {0.06f, 0.08f, (c.roofEnd - c.screenTop) * m.length * 0.9f});
  }
  if (m.cargo.to > m.cargo.from) {
    float belt = BodyAt(m, (m.cargo.from + m.cargo.to) / 2).top - 0.02f;
    // `from` is nearer the nose, so z0 is the larger and the depth z0 - z1 is positive. For the
    // van that is 1.15 - (-2.5) = 3.65 m, and its box stands about 1.19 m high above the belt.
    float z0 = ZAt(m, m.cargo.from), z1 = ZAt(m, m.cargo.to);
    Vector3 centre{0, (belt + m.cargo.top) / 2, (z0 + z1) / 2};
    Vector3 size{m.width * 0.98f, m.cargo.top - belt, z0 - z1};
    (m.cargo.ownColour ? cargo : body).Box(centre, size);
  }

  // Bumpers, a grille and the extras, in one dark trim.
  Section nose = BodyAt(m, 0.02f), tail = BodyAt(m, 0.98f);
  // The bumper's centre is 0.06 inside the car's end and its depth is 0.16, so 0.02 stands out in
  // front. The rear bumper and the grille stand out by the same amount.
  trim.Box({0, nose.bottom + 0.1f, m.length / 2 - 0.06f}, {m.width * 0.94f, 0.2f, 0.16f});
  trim.Box({0, tail.bottom + 0.1f, -m.length / 2 + 0.06f}, {m.width * 0.94f, 0.2f, 0.16f});
  trim.Box({0, (nose.bottom + nose.top) / 2 + 0.04f, m.length / 2 - 0.01f},
           {m.width * 0.36f, std::max(0.1f, (nose.top - nose.bottom) * 0.3f), 0.06f});
  if (m.scoop) {
    // Halfway between the nose and the foot of the windscreen, so the scoop stays on the bonnet
    // when the cabin moves.
    float f = m.cabin.screenBase * 0.5f;
    trim.Box({0, BodyAt(m, f).top + 0.05f, ZAt(m, f)}, {m.width * 0.24f, 0.12f, m.length * 0.14f});
  }
  if (m.wing > 0) {
    Section deck = BodyAt(m, 0.94f);
    float z = ZAt(m, 0.94f), y = deck.top + m.wing;
    trim.Box({0, y, z}, {m.width * 0.96f, 0.05f, std::max(0.2f, m.length * 0.07f)});
    // A wing close to the deck is a plain lip, like the Bolt's at 0.04. A higher one, like the
    // Raptor's at 0.38, gets two posts as tall as the gap so that it does not float.
    if (m.wing > 0.1f)
      for (float side : {-1.0f, 1.0f})
        trim.Box({side * m.width * 0.3f, deck.top + m.wing / 2, z}, {0.06f, m.wing, 0.12f});
  }
  out.body = body.Build(m.name + "Body");
  // Nothing is built from an empty builder; the reference left null tells BuildCarBody to make no
  // such part.
  if (!cabin.empty()) out.cabin = cabin.Build(m.name + "Cabin");
  out.trim = trim.Build(m.name + "Trim");
  if (!cargo.empty()) out.cargo = cargo.Build(m.name + "Cargo");
  return out;
}

// Built the first time a model is placed, then shared by every car that wears it.
const Meshes& MeshesOf(const CarModel& m) {
  // The key is the address, not the content, so callers must pass a model that outlives this map,
  // as the two tables' models do. A copy of a model would get meshes of its own. Map entries do
  // not move when others are added, so the returned reference stays valid.
  static std::map<const CarModel*, Meshes> made;
  auto it = made.find(&m);
  if (it == made.end()) it = made.emplace(&m, MakeMeshes(m)).first;
  return it->second;
}

// Places a mesh made here, through `sharedMesh`; BoxPart does the same for the engine's ready-made
// shapes. Position and scale are relative to the parent.
GameObject& MeshPart(GameObject& parent, const std::string& name, const TriangleMeshRef& mesh,
                     const MaterialRef& material, Vector3 at, Vector3 scale) {
  GameObject& go = GameObject::Create(name);
  go.transform().SetParent(&parent.transform(), false);
  go.transform().SetLocalPosition(at);
  go.transform().SetLocalScale(scale);
  auto& r = go.AddComponent<MeshRenderer>();
  r.sharedMesh = mesh;
  r.material = material;
  return go;
}

GameObject& BoxPart(GameObject& parent, const std::string& name, Vector3 at, Vector3 scale,
                    const MaterialRef& material, PrimitiveType type = PrimitiveType::Box) {
  GameObject& go = GameObject::Create(name);
  go.transform().SetParent(&parent.transform(), false);
  go.transform().SetLocalPosition(at);
  go.transform().SetLocalScale(scale);
  auto& r = go.AddComponent<MeshRenderer>();
  r.mesh = type;
  r.material = material;
  return go;
}

MaterialRef Lit(const std::string& name, Color color, Color emission) {
  MaterialRef m = MakeMaterial(name, color);
  m->emission = emission;
  return m;
}

}  // namespace

// An index out of range gives the nearest car: -1 gives the first and 9 the last.
const CarModel& GarageCarModel(int index) {
  const auto& models = GarageModels();
  return models[static_cast<size_t>(std::clamp(index, 0, static_cast<int>(models.size()) - 1))];
}

// Names are compared exactly, capitals included, and an unknown one gives null. The pointer leads
// into the table and stays valid for the whole run.
const CarModel* TrafficModel(const std::string& name) {
  for (const CarModel& m : TrafficModels())
    if (m.name == name) return &m;
  return nullptr;
}

// Places are found on the model as built and then stretched like the body, in x and z but not in
// height. The Falcon placed at 1.9 by 4.4 has sz 1.1, so its head lamps lie at z 1.98 * 1.1 =
// 2.178, with y still about 0.59.
CarLampPlaces LampPlaces(const CarModel& m, float width, float length) {
  CarLampPlaces p;
  float sx = width / m.width, sz = length / m.length;
  Section nose = BodyAt(m, 0.03f), tail = BodyAt(m, 0.97f);
  float headY = nose.bottom + 0.62f * (nose.top - nose.bottom);
  float tailY = tail.bottom + 0.7f * (tail.top - tail.bottom);
  for (int i = 0; i < 2; ++i) {
    float side = i == 0 ? -1.0f : 1.0f;
    p.head[i] = {side * nose.halfWidth * 0.66f * sx, headY, (m.length / 2 - 0.02f) * sz};
    p.tail[i] = {side * tail.halfWidth * 0.7f * sx, tailY, (-m.length / 2 + 0.02f) * sz};
  }
  p.lensSize = {m.width * 0.2f * sx, 0.12f, 0.08f};
  return p;
}

void BuildCarBody(GameObject& parent, const CarModel& model, const MaterialRef& paint, float width,
                  float length, float lift, bool lamps) {
  // The glass, trim and lamp materials are made once and shared by all cars, so changing one at
  // run time would change it on each of them. The paint is the caller's.
  static const MaterialRef glass = MakeMaterial("CarGlass", {0.12f, 0.16f, 0.22f, 1});
  static const MaterialRef trim = MakeMaterial("CarTrim", {0.1f, 0.1f, 0.11f, 1});
  static const MaterialRef head = Lit("CarHeadLamp", {1, 1, 0.9f, 1}, {0.85f, 0.85f, 0.7f, 1});
  static const MaterialRef tailLamp = Lit("CarTailLamp", {0.75f, 0.05f, 0.05f, 1}, {0.5f, 0, 0, 1});
  const Meshes& meshes = MeshesOf(model);
  // Height keeps its built value, so roof and wheel heights stay as the table gives them, whatever
  // size the car is placed at.
  Vector3 scale{width / model.width, 1, length / model.length};
  Vector3 at{0, lift, 0};
  MeshPart(parent, "Body", meshes.body, paint, at, scale);
  if (meshes.cabin) MeshPart(parent, "Cabin", meshes.cabin, glass, at, scale);
  MeshPart(parent, "Trim", meshes.trim, trim, at, scale);
  if (meshes.cargo)
    MeshPart(parent, "Cargo", meshes.cargo, MakeMaterial("CarCargo", model.cargoColour), at, scale);
  if (!lamps) return;
  CarLampPlaces p = LampPlaces(model, width, length);
  for (int i = 0; i < 2; ++i) {
    // Lamps hang from `parent`, not from the stretched body, so the lift has to be added here and
    // their places are already in placed size.
    BoxPart(parent, "HeadLamp", p.head[i] + at, p.lensSize, head);
    BoxPart(parent, "TailLamp", p.tail[i] + at, p.lensSize, tailLamp);
  }
}

GameObject& BuildCarWheel(GameObject& pivot, float radius, float width, const MaterialRef& rims,
                          int bars) {
  static const MaterialRef rubber = MakeMaterial("Tyre", {0.07f, 0.07f, 0.07f, 1});
  GameObject& tyre = BoxPart(pivot, "Tyre", Vector3::zero(), {2 * radius, width, 2 * radius},
                             rubber, PrimitiveType::Cylinder);
  // The cylinder's axis is y; a quarter turn about z lays it along x, the direction of the axle.
  tyre.transform().SetLocalRotation(Quaternion::Euler(0, 0, 90));
  // Without rims the wheel is a single mesh, which keeps cars that are drawn in numbers cheap.
  if (!rims) return tyre;
  static const MaterialRef well = MakeMaterial("RimWell", {0.2f, 0.2f, 0.22f, 1});
  // A dark well with the rim's colour on its hub and bars, so the pattern reads; the bars
  // stand proud of the well's faces in the tyre's frame, whose axis is y.
  BoxPart(tyre, "RimWell", Vector3::zero(), {0.66f, 1.03f, 0.66f}, well, PrimitiveType::Cylinder);
  BoxPart(tyre, "Rim", Vector3::zero(), {0.2f, 1.12f, 0.2f}, rims, PrimitiveType::Cylinder);
  for (int i = 0; i < bars; ++i) {
    GameObject& bar = BoxPart(tyre, "Spoke", Vector3::zero(), {0.58f, 1.1f, 0.09f}, rims);
    // A bar runs right across the hub, so half a turn covers the whole pattern: 3 bars at 0, 60
    // and 120 degrees look like six spokes. With 0 bars the loop does not run and nothing is
    // divided by zero.
    bar.transform().SetLocalRotation(Quaternion::Euler(0, 180.0f * i / bars, 0));
  }
  return tyre;
}

}  // namespace content
