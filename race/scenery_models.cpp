/*
 * Turns a kind's name into a small tree of game objects. The name picks a row in a table of
 * builders, an empty model is placed and turned under the parent, and the builder hangs scaled
 * primitives or shared meshes on it. Meshes are made once and kept; materials come from the
 * caller's cache. Proportions are drawn from the caller's random sequence, and builders draw
 * different amounts from it, so a seed repeats the same scenery only if the objects are built in
 * the same order.
 */
#include "race/scenery_models.h"

#include <array>
#include <cmath>
#include <cstdio>
#include <functional>
#include <memory>
#include <unordered_map>

namespace track_scenery {

using engine::Color;
using engine::GameObject;
using engine::PrimitiveType;
using engine::Quaternion;
using engine::TriangleMesh;
using engine::TriangleMeshRef;
using engine::Vector3;

namespace {

std::string Hex(Color c) {
  char buf[16];
  auto byte = [](float v) {
    return static_cast<int>(std::lround(engine::Mathf::Clamp01(v) * 255));
  };
  std::snprintf(buf, sizeof buf, "%02x%02x%02x", byte(c.r), byte(c.g), byte(c.b));
  return buf;
}

Color Shade(Color c, float f) {
  return {c.r * f, c.g * f, c.b * f, c.a};
}

// A part of a model: a primitive or a shared mesh, placed in the model's frame.
GameObject& Part(GameObject& model, PrimitiveType type, Vector3 at, Vector3 scale,
                 const engine::MaterialRef& material, Vector3 euler = Vector3::zero(),
                 TriangleMeshRef mesh = nullptr) {
  GameObject& go = GameObject::Create(model.name + "Part");
  // With false the part keeps no world pose: the position, angles and scale set next are read in
  // the model's frame, so the part follows the model's place and yaw.
  go.transform().SetParent(&model.transform(), false);
  go.transform().SetLocalPosition(at);
  go.transform().SetLocalEulerAngles(euler);
  go.transform().SetLocalScale(scale);
  auto& r = go.AddComponent<engine::MeshRenderer>();
  r.mesh = type;
  r.sharedMesh = std::move(mesh);
  r.material = material;
  return go;
}

// Must come after the last vertex is added, since the bounds are taken from the vertices present.
void Finish(TriangleMesh& m) {
  m.RecalculateBounds();
  m.ShrinkToFit();
}

// A cone of unit height and base diameter 1 standing on the origin.
TriangleMeshRef Cone() {
  // Built on the first call and shared by later ones, so every user sees the same mesh and sizes
  // it by its own scale. The base has no face.
  static const TriangleMeshRef cone = [] {
    auto m = std::make_shared<TriangleMesh>();
    m->name = "Cone";
    const int n = 8;
    // Each of the eight sides gets three vertices of its own, 24 in all: a vertex shared with the
    // next side could hold just one normal and would lose the flat facets.
    for (int i = 0; i < n; ++i) {
      float a0 = 2 * engine::Mathf::PI * i / n, a1 = 2 * engine::Mathf::PI * (i + 1) / n;
      Vector3 b0{0.5f * std::cos(a0), 0, 0.5f * std::sin(a0)};
      Vector3 b1{0.5f * std::cos(a1), 0, 0.5f * std::sin(a1)};
      Vector3 tip{0, 1, 0};
      Vector3 normal = Vector3::Cross(tip - b0, b1 - b0).normalized();
      // The outward side of an upright cone always leans upwards, so the sign of y is enough to
      // tell outward from inward.
      if (normal.y < 0) normal = -normal;
      uint32_t k = static_cast<uint32_t>(m->vertices.size());
      for (Vector3 v : {b0, tip, b1}) {
        m->vertices.push_back(v);
        m->normals.push_back(normal);
      }
      // The winding has to agree with the normal, so that the cross product of a triangle's first
      // two edges points outward; otherwise the last two corners change places.
      if (Vector3::Dot(Vector3::Cross(tip - b0, b1 - b0), normal) >= 0)
        m->indices.insert(m->indices.end(), {k, k + 1, k + 2});
      else
        m->indices.insert(m->indices.end(), {k, k + 2, k + 1});
    }
    Finish(*m);
    return TriangleMeshRef(m);
  }();
  return cone;
}

// A lumpy boulder about one metre across, flat faces for the low-poly look.
TriangleMeshRef Rock() {
  static const TriangleMeshRef rock = [] {
    auto m = std::make_shared<TriangleMesh>();
    m->name = "Rock";
    // A top and a bottom point around a ring of five jittered points.
    const std::array<Vector3, 7> p = {Vector3{0, 0.55f, 0.05f},      Vector3{0.5f, 0.1f, 0.1f},
                                      Vector3{0.15f, 0.15f, 0.5f},   Vector3{-0.45f, 0.05f, 0.2f},
                                      Vector3{-0.3f, 0.12f, -0.45f}, Vector3{0.25f, 0.0f, -0.4f},
                                      Vector3{0, -0.05f, 0}};
    // Indices into `p` in order around the boulder; 0 is the top point and 6 the bottom one.
    const int ring[5] = {1, 2, 3, 4, 5};
    auto face = [&](Vector3 a, Vector3 b, Vector3 c) {
      Vector3 centre = (a + b + c) / 3;
      Vector3 n = Vector3::Cross(b - a, c - a).normalized();
      // A point inside the boulder, 0.15 above the origin, decides which way is out. If the normal
      // points towards it, two corners are swapped and the normal negated together, which keeps
      // winding and normal in step whatever order the corners came in.
      if (Vector3::Dot(n, centre - Vector3{0, 0.15f, 0}) < 0) {
        std::swap(b, c);
        n = -n;
      }
      uint32_t k = static_cast<uint32_t>(m->vertices.size());
      for (Vector3 v : {a, b, c}) {
        m->vertices.push_back(v);
        m->normals.push_back(n);
      }
      m->indices.insert(m->indices.end(), {k, k + 1, k + 2});
    };
    // Each ring edge makes one triangle with the top and one with the bottom, ten in all. The
    // remainder closes the ring: at i = 4 the edge runs from the last point back to the first.
    for (int i = 0; i < 5; ++i) {
      Vector3 a = p[static_cast<size_t>(ring[i])], b = p[static_cast<size_t>(ring[(i + 1) % 5])];
      face(p[0], a, b);
      face(p[6], b, a);
    }
    Finish(*m);
    return TriangleMeshRef(m);
  }();
  return rock;
}

// Window panes on the four sides of a unit cube, standing just proud of its faces: the
// lit ones (about one in four, the same on every building of that height) or the rest.
TriangleMeshRef Windows(int rows, bool lit) {
  static std::unordered_map<int, TriangleMeshRef> made;
  // Lit and unlit meshes of one row count need separate keys: 5 rows give 10 for the unlit panes
  // and 11 for the lit.
  const int key = rows * 2 + (lit ? 1 : 0);
  if (auto it = made.find(key); it != made.end()) return it->second;
  auto m = std::make_shared<TriangleMesh>();
  m->name = (lit ? "LitWindows" : "Windows") + std::to_string(rows);
  const int columns = 4;
  // Half the cube is 0.5, and the extra 0.005 grows with the building: 5 cm on a wall whose box is
  // 10 m deep. Panes exactly on the wall would flicker against it.
  const float proud = 0.505f;
  for (int side = 0; side < 4; ++side) {
    // The face's outward normal and its across direction.
    Vector3 n = side == 0   ? Vector3{0, 0, 1}
                : side == 1 ? Vector3{1, 0, 0}
                : side == 2 ? Vector3{0, 0, -1}
                            : Vector3{-1, 0, 0};
    // Points sideways along the face: for the +z face it is +x. Together with up it spans the pane
    // positions below.
    Vector3 across = Vector3::Cross(Vector3::up(), n);
    for (int r = 0; r < rows; ++r)
      for (int c = 0; c < columns; ++c) {
        // Scatters the panes by a multiplicative hash of side, row, column and row count; the
        // product wraps as unsigned and one remainder in four means lit. Both meshes evaluate the
        // same test, so a pane lands in exactly one of them, with no gap or double. Changing the
        // formula for one call alone would break that.
        bool on = ((side * 7 + r * 13 + c * 5 + rows) * 2654435761u >> 7) % 4 == 0;
        if (on != lit) continue;
        // A pane fills the middle 60% of its column: column 0 of 4 runs from -0.45 to -0.3. In
        // height it takes 45% of its row: row 0 of 5 runs from -0.44 to -0.35.
        float u0 = -0.5f + (c + 0.2f) / columns, u1 = -0.5f + (c + 0.8f) / columns;
        float v0 = -0.5f + (r + 0.3f) / rows, v1 = -0.5f + (r + 0.75f) / rows;
        Vector3 o = n * proud;
        Vector3 a = o + across * u0 + Vector3{0, v0, 0}, b = o + across * u1 + Vector3{0, v0, 0};
        Vector3 d = o + across * u1 + Vector3{0, v1, 0}, e = o + across * u0 + Vector3{0, v1, 0};
        uint32_t k = static_cast<uint32_t>(m->vertices.size());
        for (Vector3 v : {a, b, d, e}) {
          m->vertices.push_back(v);
          m->normals.push_back(n);
        }
        // The corners go round the pane as a, b, d, e, split along a to d. The test picks the
        // winding that faces outward on this side.
        bool front = Vector3::Dot(Vector3::Cross(b - a, d - a), n) >= 0;
        if (front)
          m->indices.insert(m->indices.end(), {k, k + 1, k + 2, k, k + 2, k + 3});
        else
          m->indices.insert(m->indices.end(), {k, k + 2, k + 1, k, k + 3, k + 2});
      }
  }
  Finish(*m);
  made[key] = m;
  return m;
}

GameObject& Model(GameObject& parent, const std::string& kind, const SceneryPlacement& at) {
  GameObject& go = GameObject::Create(kind);
  go.transform().SetParent(&parent.transform(), false);
  go.transform().SetLocalPosition(at.position);
  go.transform().SetLocalRotation(Quaternion::Euler(0, at.yaw, 0));
  return go;
}

using Builder =
    std::function<void(GameObject&, const SceneryPlacement&, MaterialCache&, SceneryRandom&)>;

// A row of the kinds table. The footprint is a radius used for spacing before anything is built: a
// mesa of size 10 claims 16 m around its position.
struct Kind {
  const char* name;
  float footprint;  // metres per metre of size
  Builder build;
};

void Building(GameObject& m, const SceneryPlacement& at, MaterialCache& mats, SceneryRandom& rng) {
  float h = at.size;
  // The clamp comes before the random factor, so the final width may pass the limits: between 6.8
  // and 23 m. A 30 m building starts from 13.5 m.
  float w = std::clamp(h * 0.45f, 8.0f, 20.0f) * rng.Range(0.85f, 1.15f);
  float d = std::clamp(h * 0.4f, 8.0f, 18.0f) * rng.Range(0.85f, 1.15f);
  Part(m, PrimitiveType::Box, {0, h / 2, 0}, {w, h, d},
       mats.Get("building" + Hex(at.color), at.color));
  // One row of windows per 3.5 m, cut to whole rows: 30 m gives 8. The limits also bound how many
  // window meshes can be made, 13 row counts in a lit and an unlit version.
  int rows = std::clamp(static_cast<int>(h / 3.5f), 2, 14);
  // The panes take the same centre and scale as the walls; any other scale would pull them off the
  // faces.
  Part(m, PrimitiveType::Box, {0, h / 2, 0}, {w, h, d}, mats.Get("glass", {0.22f, 0.3f, 0.4f, 1}),
       Vector3::zero(), Windows(rows, false));
  Part(m, PrimitiveType::Box, {0, h / 2, 0}, {w, h, d},
       mats.Get("litglass", {1, 0.9f, 0.62f, 1}, {0.55f, 0.45f, 0.25f, 1}), Vector3::zero(),
       Windows(rows, true));
  // The slab is 0.8 m thick and centred 0.4 m above the walls, so it rests on them and the top is
  // at h + 0.8.
  Part(m, PrimitiveType::Box, {0, h + 0.4f, 0}, {w * 0.9f, 0.8f, d * 0.9f},
       mats.Get("roof" + Hex(at.color), Shade(at.color, 0.7f)));
}

void Lamp(GameObject& m, const SceneryPlacement& at, MaterialCache& mats, SceneryRandom&) {
  float h = at.size;
  Part(m, PrimitiveType::Cylinder, {0, h / 2, 0}, {0.25f, h, 0.25f},
       mats.Get("metal", {0.3f, 0.32f, 0.35f, 1}));
  // Aligned models face along the road with +x away from it: the head leans over the road.
  Part(m, PrimitiveType::Box, {-0.7f, h, 0}, {1.6f, 0.3f, 0.5f},
       mats.Get("lamp", {1, 0.95f, 0.8f, 1}, {0.9f, 0.85f, 0.6f, 1}));
}

void Tree(GameObject& m, const SceneryPlacement& at, MaterialCache& mats, SceneryRandom& rng) {
  float h = at.size;
  Part(m, PrimitiveType::Cylinder, {0, h * 0.25f, 0}, {h * 0.08f, h * 0.5f, h * 0.08f},
       mats.Get("bark", {0.4f, 0.28f, 0.16f, 1}));
  // The trunk ends at half the height and the crown hangs from the full height. At the smallest
  // draw, 0.5, its underside just meets the trunk; larger crowns overlap it, so no gap can open.
  float crown = h * rng.Range(0.5f, 0.65f);
  Part(m, PrimitiveType::Sphere, {0, h - crown / 2, 0}, {crown, crown, crown},
       mats.Get("leaves" + Hex(at.color), at.color));
}

void Cactus(GameObject& m, const SceneryPlacement& at, MaterialCache& mats, SceneryRandom& rng) {
  // The trunk is never thinner than 0.35 m, which applies to cacti under about 2.9 m.
  float h = at.size, t = std::max(0.35f, h * 0.12f);
  auto green = mats.Get("cactus" + Hex(at.color), at.color);
  Part(m, PrimitiveType::Cylinder, {0, h / 2, 0}, {t, h, t}, green);
  // At the highest draw the taller arm ends at 0.55 + 0.35 = 0.9 of the height, still below the
  // trunk's top. Both arms start at armY, where the crossbar reaches out to them.
  float armY = h * rng.Range(0.35f, 0.55f), armH = h * 0.35f;
  Part(m, PrimitiveType::Box, {0, armY, 0}, {t * 3.2f, t * 0.7f, t * 0.7f}, green);
  Part(m, PrimitiveType::Cylinder, {-t * 1.5f, armY + armH / 2, 0}, {t * 0.7f, armH, t * 0.7f},
       green);
  Part(m, PrimitiveType::Cylinder, {t * 1.5f, armY + armH * 0.3f, 0},
       {t * 0.7f, armH * 0.6f, t * 0.7f}, green);
}

void RockModel(GameObject& m, const SceneryPlacement& at, MaterialCache& mats, SceneryRandom& rng) {
  float s = at.size;
  // Unlike the centred primitives the rock mesh has its foot near y = 0, so it isn't raised by
  // half its height; its lowest point sinks 5 cm per metre of size. The yaw here is added to the
  // model's own.
  Part(m, PrimitiveType::Box, {0, 0, 0}, {s * rng.Range(1.2f, 1.8f), s, s * rng.Range(1.0f, 1.5f)},
       mats.Get("rock" + Hex(at.color), at.color), {0, rng.Range(0, 360), 0}, Rock());
}

void Mesa(GameObject& m, const SceneryPlacement& at, MaterialCache& mats, SceneryRandom& rng) {
  float h = at.size, w = h * rng.Range(2.0f, 3.0f), d = h * rng.Range(1.2f, 1.8f);
  Part(m, PrimitiveType::Box, {0, h * 0.45f, 0}, {w, h * 0.9f, d},
       mats.Get("mesa" + Hex(at.color), at.color));
  // The cap spans 0.89 to 1.01 of the height and so overlaps the body, which ends at 0.9; being
  // narrower, it leaves a ledge.
  Part(m, PrimitiveType::Box, {0, h * 0.95f, 0}, {w * 0.92f, h * 0.12f, d * 0.9f},
       mats.Get("mesatop" + Hex(at.color), Shade(at.color, 0.85f)));
}

void Pine(GameObject& m, const SceneryPlacement& at, MaterialCache& mats, SceneryRandom&) {
  float h = at.size;
  Part(m, PrimitiveType::Cylinder, {0, h * 0.1f, 0}, {h * 0.07f, h * 0.2f, h * 0.07f},
       mats.Get("bark", {0.4f, 0.28f, 0.16f, 1}));
  // The cone mesh stands on its origin, so y is the foot of the cone and not its middle: this one
  // runs from 0.15 to 0.75 of the height.
  Part(m, PrimitiveType::Box, {0, h * 0.15f, 0}, {h * 0.45f, h * 0.6f, h * 0.45f},
       mats.Get("pine" + Hex(at.color), at.color), Vector3::zero(), Cone());
  // At 0.55 of the height the green cone has narrowed to 0.15h across, so a cap 0.3h wide covers
  // its tip and carries the tree to its full height.
  Part(m, PrimitiveType::Box, {0, h * 0.55f, 0}, {h * 0.3f, h * 0.45f, h * 0.3f},
       mats.Get("snowcap", {0.94f, 0.96f, 1.0f, 1}), Vector3::zero(), Cone());
}

void Snowbank(GameObject& m, const SceneryPlacement& at, MaterialCache& mats, SceneryRandom& rng) {
  float s = at.size;
  // Centred on the ground, so the lower half is buried and the bank rises to half of `size`.
  Part(m, PrimitiveType::Sphere, {0, 0, 0},
       {s * rng.Range(2.5f, 4.0f), s, s * rng.Range(1.5f, 2.2f)},
       mats.Get("snow" + Hex(at.color), at.color));
}

// A run of fence along the road: the model's yaw is the road's heading, so it runs along z.
void Fence(GameObject& m, const SceneryPlacement& at, MaterialCache& mats, SceneryRandom&) {
  // The run is fixed at 12 m and `size` sets the height alone. The table's footprint of 6 per
  // metre equals half the run for a fence 1 m high.
  const float length = 12, h = at.size;
  auto wood = mats.Get("fence" + Hex(at.color), at.color);
  for (float y : {h * 0.45f, h * 0.85f})
    Part(m, PrimitiveType::Box, {0, y, 0}, {0.08f, 0.14f, length}, wood);
  for (float z : {-length / 2, 0.0f, length / 2})
    Part(m, PrimitiveType::Box, {0, h / 2, z}, {0.15f, h, 0.15f}, wood);
}

void Palm(GameObject& m, const SceneryPlacement& at, MaterialCache& mats, SceneryRandom& rng) {
  float h = at.size, lean = rng.Range(-8, 8);
  Part(m, PrimitiveType::Cylinder, {0, h / 2, 0}, {h * 0.06f, h, h * 0.06f},
       mats.Get("palmtrunk", {0.55f, 0.42f, 0.28f, 1}), {0, 0, lean});
  float topX = -std::sin(lean * engine::Mathf::Deg2Rad) * h;
  auto leaf = mats.Get("palm" + Hex(at.color), at.color);
  for (int i = 0; i < 4; ++i)
    Part(m, PrimitiveType::Box, {topX, h, 0}, {h * 0.08f, h * 0.03f, h * 0.55f}, leaf,
         {18, 45.0f + 90.0f * i, 0});
}

void Hut(GameObject& m, const SceneryPlacement& at, MaterialCache& mats, SceneryRandom&) {
  float h = at.size, w = h * 1.6f, d = h * 1.3f;
  Part(m, PrimitiveType::Box, {0, h * 0.4f, 0}, {w, h * 0.8f, d},
       mats.Get("hut" + Hex(at.color), at.color));
  // A square beam on its edge reads as a pitched roof.
  float side = d * 0.72f;
  // Turned by 45 degrees, the beam is 0.72 * 1.414 = 1.02 times the wall depth across, so the
  // eaves just clear the walls. Its centre lies at the wall tops, which hides the lower half
  // inside the hut.
  Part(m, PrimitiveType::Box, {0, h * 0.8f, 0}, {w * 1.08f, side, side},
       mats.Get("hutroof", {0.62f, 0.25f, 0.18f, 1}), {45, 0, 0});
}

void Lighthouse(GameObject& m, const SceneryPlacement& at, MaterialCache& mats, SceneryRandom&) {
  float h = at.size, r = h * 0.16f;
  auto white = mats.Get("lhwhite", {0.95f, 0.95f, 0.95f, 1});
  auto red = mats.Get("lhred", at.color);
  // Four drums, each a fifth of the height, stack up to 0.8h; each is 6% of the base width
  // narrower than the one below, and the second and fourth are red.
  for (int i = 0; i < 4; ++i)
    Part(m, PrimitiveType::Cylinder, {0, h * (0.1f + 0.2f * i), 0},
         {r * (1 - 0.06f * i), h * 0.2f, r * (1 - 0.06f * i)}, i % 2 ? red : white);
  // The light starts where the drums end, at 0.8h, and its top at 0.92h reaches into the dome.
  Part(m, PrimitiveType::Cylinder, {0, h * 0.86f, 0}, {r * 0.7f, h * 0.12f, r * 0.7f},
       mats.Get("beacon", {1, 0.95f, 0.6f, 1}, {1, 0.9f, 0.5f, 1}));
  Part(m, PrimitiveType::Sphere, {0, h * 0.95f, 0}, {r * 0.8f, r * 0.6f, r * 0.8f}, red);
}

// Seats rising away from the road: it runs along z and its rows step up along +x.
void Grandstand(GameObject& m, const SceneryPlacement& at, MaterialCache& mats, SceneryRandom&) {
  float h = at.size, length = h * 2.5f;
  auto seats = mats.Get("stand" + Hex(at.color), at.color);
  // Each step stands on the ground with its centre at half its own height, so there is nothing to
  // see under the seats: at h = 5 the rows are 2, 4 and 6 m high.
  for (int i = 0; i < 3; ++i)
    Part(m, PrimitiveType::Box, {i * h * 0.3f, h * (0.2f + 0.2f * i), 0},
         {h * 0.3f, h * (0.4f + 0.4f * i), length}, seats);
  auto frame = mats.Get("metal", {0.3f, 0.32f, 0.35f, 1});
  Part(m, PrimitiveType::Box, {h * 0.3f, h * 1.25f, 0}, {h * 1.1f, h * 0.08f, length * 1.02f},
       frame);
  // These posts stand at the back edge of the last row, 0.75h from the model's origin, and reach
  // up into the roof.
  for (float z : {-length / 2, length / 2})
    Part(m, PrimitiveType::Box, {h * 0.75f, h * 0.62f, z}, {0.3f, h * 1.25f, 0.3f}, frame);
}

const std::array<Kind, 13>& Kinds() {
  // The array size must match the number of rows: a missing row would leave a null name for Find
  // to compare.
  static const std::array<Kind, 13> kinds = {{
      {"building", 0.5f, Building},
      {"lamp", 0.2f, Lamp},
      {"tree", 0.35f, Tree},
      {"cactus", 0.25f, Cactus},
      {"rock", 1.0f, RockModel},
      {"mesa", 1.6f, Mesa},
      {"pine", 0.25f, Pine},
      {"snowbank", 1.8f, Snowbank},
      {"fence", 6.0f, Fence},
      {"palm", 0.35f, Palm},
      {"hut", 1.1f, Hut},
      {"lighthouse", 0.2f, Lighthouse},
      {"grandstand", 1.35f, Grandstand},
  }};
  return kinds;
}

// The match is exact, case included. The pointer stays valid, as the table lives until the program
// ends.
const Kind* Find(const std::string& kind) {
  for (const Kind& k : Kinds())
    if (kind == k.name) return &k;
  return nullptr;
}

}  // namespace

// The name alone is the key: on a hit, the colour and emission passed are ignored. A name
// therefore has to carry whatever varies, as "roof" plus the hex does.
engine::MaterialRef MaterialCache::Get(const std::string& name, Color color, Color emission) {
  auto it = materials_.find(name);
  if (it != materials_.end()) return it->second;
  engine::MaterialRef m = engine::MakeMaterial(name, color);
  m->emission = emission;
  materials_[name] = m;
  return m;
}

float SceneryRandom::Range(float lo, float hi) {
  // One xorshift step per draw, so each call moves the sequence on, even when lo equals hi.
  state_ ^= state_ << 13;
  state_ ^= state_ >> 17;
  state_ ^= state_ << 5;
  // The top 24 bits are as many as a float holds exactly, so the fraction stays below 1.
  return lo + (hi - lo) * static_cast<float>(state_ >> 8) / static_cast<float>(1u << 24);
}

int SceneryRandom::Below(int n) {
  // An n of 0 or less returns 0 without a draw, while n = 1 still uses one. For n = 3 a fraction
  // of 0.9 gives 2.7, cut to 2; the min keeps n itself out should rounding reach it.
  return n <= 0 ? 0 : std::min(n - 1, static_cast<int>(Range(0, static_cast<float>(n))));
}

bool IsSceneryKind(const std::string& kind) {
  return Find(kind) != nullptr;
}

float SceneryFootprint(const std::string& kind, float size) {
  const Kind* k = Find(kind);
  return k ? k->footprint * size : 0;
}

void BuildSceneryObject(GameObject& parent, const std::string& kind, const SceneryPlacement& at,
                        MaterialCache& materials, SceneryRandom& random) {
  // Looked up before anything is created, so an unknown kind leaves neither an empty object nor a
  // change in the random sequence.
  const Kind* k = Find(kind);
  if (!k) return;
  GameObject& model = Model(parent, kind, at);
  k->build(model, at, materials, random);
}

}  // namespace track_scenery
