/*
 * Reads a track file, checks it and turns the resulting layout into scene objects under one root.
 * TrackPrefab chooses and loads the file when the prefab is built, then hands the layout to Build,
 * which runs the helpers below in turn on that root. Positions along the road are worked out from
 * distances round the loop, so paint, colliders, grid slots and triggers agree without sharing
 * other state. BuildRoad has to run before BuildBarrierColliders, which hangs its boxes under the
 * object BuildRoad returns. BuildContainers fills the TrackData that Build passes back.
 */
#include "race/track_builder.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "kits/racing/line_room.h"
#include "platform/asset_files.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/physics.h"
#include "platform/render.h"
#include "race/coast_water.h"
#include "race/scenery_models.h"
#include "race/scenery_placement.h"
#include "race/track_billboards.h"
#include "race/track_map_picture.h"
#include "track/checkline.h"
#include "track/checklines_manager.h"
#include "track/level_initializer.h"
#include "track/level_object.h"
#include "track/level_root.h"
#include "track/road_mesh.h"
#include "track/token.h"
#include "track/tokens_manager.h"
#include "track/track_file.h"

namespace track_builder {

using engine::Color;
using engine::GameObject;
using engine::MaterialRef;
using engine::Quaternion;
using engine::TriangleMesh;
using engine::Vector3;
using Orn::Level::RoadOffset;
using Orn::Level::TrackLayout;

namespace {

// Road meshes are cut into pieces no longer than this, so that what is out of view is not
// drawn.
constexpr float kChunk = 60;
// Heights above the ground: paint over asphalt over the ground, far enough apart that the
// depth buffer keeps them in order at a distance.
constexpr float kGroundHeight = -0.1f, kFarHeight = -1.0f, kRoadHeight = 0.0f,
                kPaintHeight = 0.025f, kKerbHeight = 0.05f;
// The colliders are half a metre taller than the drawn walls. The two heights are used
// independently, so changing one leaves the other as it was.
constexpr float kBarrierHeight = 1.0f, kBarrierColliderHeight = 1.5f;
constexpr float kKerbWidth = 1.5f, kKerbBlock = 3;
constexpr float kEdgeLine = 0.25f, kEdgeLineInset = 0.4f;
constexpr float kDashLength = 4, kDashGap = 8, kDashWidth = 0.24f;
// How far the barrier's collider line may stray from the barrier's arc, metres.
constexpr float kColliderSag = 0.05f;
// The ground reaches this far beyond the barriers; the far plane covers the view to the fog.
constexpr float kGroundMargin = 160, kSeaMargin = 60, kFarReach = 2500;
// Degrees. BuildContainers derives the height of MiniMapPose from this angle but stores just the
// pose, so a camera placed there needs the same field of view to match the map picture.
constexpr float kMiniMapFov = 60;

// The false argument keeps the new object's pose relative to the parent, so a track built under a
// moved or turned root moves and turns with it.
GameObject& Child(GameObject& parent, const std::string& name) {
  GameObject& go = GameObject::Create(name);
  go.transform().SetParent(&parent.transform(), false);
  return go;
}

// Position and yaw are local to the parent. Yaw is in degrees, with 0 facing +z and 90 facing +x,
// which is why callers compute it as atan2(x, z).
GameObject& Place(GameObject& parent, const std::string& name, Vector3 at, float yaw) {
  GameObject& go = Child(parent, name);
  go.transform().SetLocalPosition(at);
  go.transform().SetLocalRotation(Quaternion::Euler(0, yaw, 0));
  return go;
}

// Takes over the mesh and hangs it under `parent` as one drawn object. An empty mesh makes no
// object at all, so callers may pass whatever they gathered, such as the second kerb colour of a
// bend too short to need it. Name and bounds must be set before the mesh is moved into its shared,
// const form.
void Drawn(GameObject& parent, const std::string& name, TriangleMesh&& mesh,
           const MaterialRef& material) {
  if (mesh.indices.empty()) return;
  mesh.name = name;
  mesh.RecalculateBounds();
  GameObject& go = Child(parent, name);
  auto& r = go.AddComponent<engine::MeshRenderer>();
  r.sharedMesh = std::make_shared<const TriangleMesh>(std::move(mesh));
  r.material = material;
  r.castShadows = false;
}

// The box spans the road and the runoff on both sides: a half width of 6 and a runoff of 4 give 20
// m. It is 4 m high and its centre is raised by 2, so its base rests on the road's surface. It is
// 2 m deep along the road.
GameObject& Trigger(GameObject& parent, const std::string& name, const TrackLayout& layout,
                    float distance) {
  Orn::Level::RoadPose pose = layout.At(distance);
  GameObject& go = Place(parent, name, pose.position, pose.heading);
  go.layer = kTriggerLayer;
  auto& box = go.AddComponent<engine::BoxCollider>();
  box.isTrigger = true;
  float span = 2 * (pose.halfWidth + layout.description().runoff);
  box.size = {span, 4, 2};
  box.center = {0, 2, 0};
  return go;
}

// Build fills this by position and all the members have one type, so a change of order here must
// be repeated there; the compiler would not notice a swap.
struct Materials {
  MaterialRef road, line, kerb, kerbAlt, barrier, ground, far;
};

// Returns the barriers' object.
GameObject& BuildRoad(GameObject& root, const TrackLayout& layout, const Materials& m) {
  const auto& d = layout.description();
  GameObject& road = Child(root, "Road");
  GameObject& barriers = Child(root, "Barriers");
  // Runs on across all pieces instead of restarting at each, which keeps the numbered object names
  // distinct.
  int chunk = 0;
  for (const auto& p : layout.pieces()) {
    const bool curve = p.piece.kind == Orn::Level::PieceKind::Curve;
    // Rounds up so that no part exceeds kChunk: a 150 m piece gives ceil(2.5) = 3 parts of 50 m.
    // The max keeps one part for a piece of no length.
    int parts = std::max(1, static_cast<int>(std::ceil(p.length / kChunk)));
    for (int k = 0; k < parts; ++k, ++chunk) {
      float from = p.startDistance + p.length * static_cast<float>(k) / static_cast<float>(parts);
      float to = p.startDistance + p.length * static_cast<float>(k + 1) / static_cast<float>(parts);
      const std::string n = std::to_string(chunk);
      TriangleMesh surface;
      // An offset is a pair: a multiple of the road's half width, then metres to the right. {-1,
      // 0} is thus the left edge and {1, 0} the right edge, and {-1, 0.4} lies 0.4 m inside the
      // left edge.
      Orn::Level::AppendStrip(surface, layout, from, to, {-1, 0}, {1, 0}, kRoadHeight);
      Drawn(road, "Asphalt" + n, std::move(surface), m.road);

      TriangleMesh paint;
      Orn::Level::AppendStrip(paint, layout, from, to, {-1, kEdgeLineInset},
                              {-1, kEdgeLineInset + kEdgeLine}, kPaintHeight);
      Orn::Level::AppendStrip(paint, layout, from, to, {1, -kEdgeLineInset - kEdgeLine},
                              {1, -kEdgeLineInset}, kPaintHeight);
      const float period = kDashLength + kDashGap;
      // Dashes are counted from distance 0 of the loop, not from the part's start, so a dash cut
      // by a part's end carries on in the next. With a period of 12, a part from 50 begins at dash
      // 48 and draws its remainder, 50 to 52. A part from 53 falls in that dash's gap, where b is
      // not above a, and draws nothing until 60.
      for (float dash = std::floor(from / period) * period; dash < to; dash += period) {
        float a = std::max(dash, from), b = std::min(dash + kDashLength, to);
        if (b > a)
          Orn::Level::AppendStrip(paint, layout, a, b, {0, -kDashWidth / 2}, {0, kDashWidth / 2},
                                  kPaintHeight);
      }
      Drawn(road, "Paint" + n, std::move(paint), m.line);

      if (curve) {
        // Kerbs line both edges of a bend, in blocks that alternate colour.
        TriangleMesh red, white;
        // The same scheme as the dashes: blocks start at multiples of 3 m round the loop and are
        // clipped to this part, so the pattern does not restart at each cut.
        for (float block = std::floor(from / kKerbBlock) * kKerbBlock; block < to;
             block += kKerbBlock) {
          float a = std::max(block, from), b = std::min(block + kKerbBlock, to);
          if (b <= a) continue;
          // Colour follows the block's number round the loop. The block at 48 is number 16, even,
          // so it goes to `red`; the one at 51 is number 17 and goes to `white`. Both halves of a
          // block split between two parts get the same number and so the same colour.
          TriangleMesh& into =
              static_cast<long>(std::floor(block / kKerbBlock)) % 2 == 0 ? red : white;
          Orn::Level::AppendStrip(into, layout, a, b, {-1, -kKerbWidth}, {-1, 0}, kKerbHeight);
          Orn::Level::AppendStrip(into, layout, a, b, {1, 0}, {1, kKerbWidth}, kKerbHeight);
        }
        Drawn(road, "Kerb" + n, std::move(red), m.kerb);
        Drawn(road, "KerbAlt" + n, std::move(white), m.kerbAlt);
      }

      TriangleMesh walls;
      Orn::Level::AppendWall(walls, layout, from, to, {-1, -d.runoff},
                             TrackLayout::kBarrierThickness, kBarrierHeight);
      Orn::Level::AppendWall(walls, layout, from, to, {1, d.runoff},
                             TrackLayout::kBarrierThickness, kBarrierHeight);
      Drawn(barriers, "Barrier" + n, std::move(walls), m.barrier);
    }
  }

  // The start line's chequers and a white bar at the front of every grid slot.
  TriangleMesh chequers;
  Orn::Level::RoadPose start = layout.At(d.startLine);
  // About one square per metre, stretched to fill the width exactly: a half width of 6.5 gives 6
  // columns a side, so 12 squares of 13 / 12 = 1.08 m. The minimum of 2 keeps a very narrow road
  // from having no columns, which would divide by zero below.
  const int columns = std::max(2, static_cast<int>(std::floor(start.halfWidth)));
  const float square = 2 * start.halfWidth / static_cast<float>(2 * columns);
  for (int row = 0; row < 2; ++row)
    for (int c = 0; c < 2 * columns; ++c) {
      if ((row + c) % 2) continue;
      float a = -start.halfWidth + square * static_cast<float>(c);
      // Row 0 ends exactly at the start line and row 1 lies behind it, so the front edge of the
      // chequers is the line itself.
      Orn::Level::AppendStrip(chequers, layout, d.startLine - square * (row + 1),
                              d.startLine - square * row, {0, a}, {0, a + square},
                              kPaintHeight);
    }
  for (int slot = 0; slot < TrackLayout::kGridSlots; ++slot) {
    float lateral = 0;
    layout.GridSlot(slot, &lateral);
    // Each further slot lies kGridStep further back from the line. The bar is 0.3 m along the road
    // and 2.8 m across, centred on the lateral offset that GridSlot wrote.
    float front = d.startLine - (TrackLayout::kGridFront + TrackLayout::kGridStep * slot) + 2.6f;
    Orn::Level::AppendStrip(chequers, layout, front, front + 0.3f, {0, lateral - 1.4f},
                            {0, lateral + 1.4f}, kPaintHeight);
  }
  Drawn(road, "StartLine", std::move(chequers), m.line);
  return barriers;
}

// Oriented boxes along each barrier, short enough on a bend to follow its arc.
void BuildBarrierColliders(GameObject& barriers, const TrackLayout& layout) {
  const auto& d = layout.description();
  GameObject& colliders = Child(barriers, "BarrierColliders");
  const float t = TrackLayout::kBarrierThickness;
  int count = 0;
  for (const auto& p : layout.pieces()) {
    for (float side : {-1.0f, 1.0f}) {
      // Signed distance from the road's centre to the middle of the wall's thickness, negative on
      // the left. The half thickness puts the box's inner face at the end of the runoff.
      float e = side * (p.piece.width / 2 + d.runoff + t / 2);
      int parts = 1;
      if (p.piece.kind == Orn::Level::PieceKind::Curve) {
        // The wall's own radius, smaller on the inside of the bend. With a radius of 50 and a
        // right turn (+1), the wall at e = 10 has 40 and the one at e = -10 has 60. The floor of 1
        // keeps the division and the acos argument below in range on very tight bends.
        float arcRadius = std::max(1.0f, p.piece.radius - p.piece.turn * e);
        // A chord spanning angle s strays from its arc by r * (1 - cos(s / 2)), solved here for s.
        // A radius of 40 gives about 0.1 radians, so a 90 degree bend (1.571 radians) needs 16
        // boxes. Straights keep a single box.
        float step = 2 * std::acos(1 - kColliderSag / arcRadius);  // radians per box
        parts = std::max(1, static_cast<int>(std::ceil(p.piece.angle * engine::Mathf::Deg2Rad / step)));
      }
      for (int k = 0; k < parts; ++k) {
        float a = p.startDistance + p.length * static_cast<float>(k) / static_cast<float>(parts);
        float b = p.startDistance + p.length * static_cast<float>(k + 1) / static_cast<float>(parts);
        Vector3 pa = layout.PointAt(a, e), pb = layout.PointAt(b, e);
        Vector3 along = pb - pa;
        float chord = along.magnitude();
        // The box's length is its local z, so the yaw turns +z onto the chord.
        float yaw = std::atan2(along.x, along.z) * engine::Mathf::Rad2Deg;
        GameObject& go = Place(colliders, "Barrier" + std::to_string(count++),
                               (pa + pb) * 0.5f + Vector3{0, kBarrierColliderHeight / 2, 0}, yaw);
        auto& box = go.AddComponent<engine::BoxCollider>();
        // Overlapping at the joints, so that no gap opens on the outside of a bend.
        box.size = {t, kBarrierColliderHeight, chord + t};
      }
    }
  }
}

void BuildGround(GameObject& root, const TrackLayout& layout, const Materials& m) {
  const auto& d = layout.description();
  GameObject& ground = Child(root, "Ground");
  engine::Bounds area = layout.bounds();
  // Expand adds to the whole size, so the margin is doubled to get that much on each side.
  area.Expand(2 * (d.sea ? kSeaMargin : kGroundMargin));
  TriangleMesh near;
  Orn::Level::AppendGround(near, area, 50, kGroundHeight);
  Drawn(ground, d.sea ? "Beach" : "Land", std::move(near), m.ground);
  // A flat square centred on the track. It passes beneath the nearer ground as well, and its lower
  // height keeps it hidden there.
  engine::Bounds far(area.center, Vector3{2 * kFarReach, 0, 2 * kFarReach});
  TriangleMesh beyond;
  Orn::Level::AppendGround(beyond, far, 250, kFarHeight);
  Drawn(ground, d.sea ? "Sea" : "Far", std::move(beyond), m.far);
  // Receives the area after its expansion, so the water is built against the same rectangle as the
  // beach.
  if (d.sea) coast_water::Build(root, area);

  // One box under everything drivable, its top at the road's surface.
  GameObject& floor = Child(ground, "GroundCollider");
  // Centred at -1 and 2 m thick, which puts its top at 0. It covers the near ground with its
  // margin and not the far plane.
  auto& box = floor.AddComponent<engine::BoxCollider>();
  box.center = {area.center.x, -1, area.center.z};
  box.size = {area.size().x, 2, area.size().z};
}

void BuildScenery(GameObject& root, const TrackLayout& layout) {
  GameObject& scenery = Child(root, "Scenery");
  track_scenery::MaterialCache materials;
  // Seeded from the layout and not from a clock, so that a track starts from the same random
  // sequence each time it is built.
  track_scenery::SceneryRandom random(layout.description().scenerySeed + 101);
  for (const auto& p : track_scenery::PlaceScenery(layout))
    track_scenery::BuildSceneryObject(scenery, p.kind, p.at, materials, random);
}

// One token per piece, in two passes. The first creates the tokens and fills the shared branch;
// the second links neighbours, which needs all of them to exist because the last links forward to
// the first. The index given to LinkToTrack is the token's place in the branch, so the two lists
// must keep the same order.
void BuildTokens(GameObject& root, const TrackLayout& layout) {
  GameObject& parent = Child(root, "Tokens");
  auto branch = std::make_shared<Orn::Level::TrackBranch>();
  std::vector<Orn::Level::Token*> tokens;
  for (size_t i = 0; i < layout.pieces().size(); ++i) {
    const auto& p = layout.pieces()[i];
    GameObject& go = Place(parent, "Token" + std::to_string(i + 1), p.start, p.startHeading);
    auto& level = go.AddComponent<Orn::Level::LevelObject>();
    level.category = "tokens";
    level.layersMask = 1;
    auto& t = go.AddComponent<Orn::Level::Token>();
    t.width = p.piece.width;
    if (p.piece.kind == Orn::Level::PieceKind::Straight) {
      t.type = Orn::Level::TokenType::Rect;
      t.lengthOrRadius = p.piece.length;
    } else {
      t.type = Orn::Level::TokenType::Curve;
      t.lengthOrRadius = p.piece.radius;
      t.arcAngle = p.piece.angle;
      t.curveDir = -p.piece.turn;  // a token's +1 turns left
    }
    tokens.push_back(&t);
    branch->tokens.emplace_back(&t);
  }
  for (size_t i = 0; i < tokens.size(); ++i) {
    // Wraps round to close the loop: of three tokens, the third is followed by the first. A single
    // token would be linked to itself.
    Orn::Level::Token* next = tokens[(i + 1) % tokens.size()];
    tokens[i]->nextLinks.emplace_back(next);
    next->prevLinks.emplace_back(tokens[i]);
    tokens[i]->LinkToTrack(branch, static_cast<int>(i));
  }
}

void BuildChecklines(GameObject& root, const TrackLayout& layout) {
  const auto& d = layout.description();
  GameObject& parent = Child(root, "Checklines");
  for (int k = 0; k < d.sectors; ++k) {
    // Sectors divide the lap evenly from the start line. With a 3000 m lap, the start at 100 and
    // three sectors, the lines stand at 100, 1100 and 2100. The sum can exceed the loop's length,
    // so this relies on At accepting such distances.
    float at = d.startLine + layout.length() * static_cast<float>(k) / static_cast<float>(d.sectors);
    Orn::Level::RoadPose pose = layout.At(at);
    GameObject& go = Place(parent, k == 0 ? "StartLine" : "Sector" + std::to_string(k + 1),
                           pose.position + Vector3{0, 0.5f, 0}, pose.heading);
    auto& level = go.AddComponent<Orn::Level::LevelObject>();
    level.category = "checklines";
    auto& line = go.AddComponent<Orn::Level::Checkline>();
    // Barrier to barrier: whatever crosses the road there crosses the line.
    line.width = 2 * (pose.halfWidth + d.runoff);
  }
}

void BuildLights(GameObject& root, const TrackLayout& layout) {
  const auto& d = layout.description();
  GameObject& sun = Child(root, "Sun");
  // A world rotation, unlike the local ones used elsewhere here, so the sun keeps the layout's
  // angles even if the root is turned.
  sun.transform().SetRotation(Quaternion::Euler(d.sunPitch, d.sunYaw, 0));
  auto& light = sun.AddComponent<engine::Light>();
  light.type = engine::LightType::Directional;
  light.color = d.sunColor;
  light.intensity = d.sunIntensity;

  // These settings belong to the scene, not to the root: building another track overwrites them,
  // and `sun` points to a light owned by this track.
  engine::RenderSettings& render = engine::RenderSettings::Current();
  render.fog = d.fog;
  render.fogMode = engine::FogMode::Linear;
  render.fogColor = d.fogColor;
  render.fogStartDistance = d.fogStart;
  render.fogEndDistance = d.fogEnd;
  render.skyColor = d.skyColor;
  render.skybox = d.skyMaterial;
  render.ambientLight = d.ambient;
  render.sun = &light;
}

TrackData& BuildContainers(GameObject& root, const TrackLayout& layout) {
  const auto& d = layout.description();
  auto& data = root.AddComponent<TrackData>();

  GameObject& spawns = Child(root, "SpawnPoints");
  for (int slot = 0; slot < TrackLayout::kGridSlots; ++slot) {
    float lateral = 0;
    // The pose lies on the centre line; the slot's sideways offset comes back through `lateral`
    // and is applied along the pose's right.
    Orn::Level::RoadPose pose = layout.GridSlot(slot, &lateral);
    Place(spawns, "SpawnPoint" + std::to_string(slot + 1),
          pose.position + pose.right() * lateral, pose.heading);
  }

  GameObject& triggers = Child(root, "TriggerPoints");
  for (size_t i = 0; i < d.speedTraps.size(); ++i)
    Trigger(triggers, "SpeedTrap" + std::to_string(i + 1), layout, d.speedTraps[i]);

  GameObject& checkpoints = Child(root, "CheckPoints");
  // Counted from k + 1, so the first checkpoint is a fraction of a lap past the start and the last
  // is a full lap on, at the start line. Four checkpoints stand at 1/4, 1/2, 3/4 and 1 lap.
  for (int k = 0; k < d.checkpoints; ++k)
    Trigger(checkpoints, "CheckPoint" + std::to_string(k + 1), layout,
            d.startLine + layout.length() * static_cast<float>(k + 1) /
                              static_cast<float>(d.checkpoints));

  GameObject& path = Child(root, "TrackPath");
  const auto& line = layout.racingLine();
  for (size_t i = 0; i < line.size(); ++i) {
    // Each node faces the next one, and the last faces the first.
    Vector3 towards = line[(i + 1) % line.size()] - line[i];
    GameObject& node = Place(path, "Node" + std::to_string(i), line[i],
                             std::atan2(towards.x, towards.z) * engine::Mathf::Rad2Deg);
    // The road either side of the node, for drivers passing off the line.
    if (std::optional<Orn::Level::RoadSpot> spot = layout.Locate(line[i])) {
      // Lateral is positive to the right. On a road with a half width of 6, a node 2 m right of
      // centre has 8 m to its left and 4 m to its right. The max gives 0 instead of a negative
      // room for a node outside the road's edge. A node that Locate cannot place gets no LineRoom.
      float half = layout.At(spot->distance).halfWidth;
      auto& room = node.AddComponent<racing::LineRoom>();
      room.left = std::max(0.0f, half + spot->lateral);
      room.right = std::max(0.0f, half - spot->lateral);
    }
  }

  // Straight down over the middle, high enough that the whole track fits a square view.
  engine::Bounds b = layout.bounds();
  // Half the side of the square view, with a tenth to spare. Extents of 400 by 250 give 440, and
  // 440 / tan(30 degrees) puts the pose about 762 m up. The picture below must use the same
  // `half`.
  float half = std::max(b.extents.x, b.extents.z) * 1.1f;
  float height = half / std::tan(kMiniMapFov / 2 * engine::Mathf::Deg2Rad);
  GameObject& minimap = Child(root, "MiniMapPose");
  minimap.transform().SetLocalPosition({b.center.x, height, b.center.z});
  minimap.transform().SetLocalRotation(Quaternion::Euler(90, 0, 0));
  // The map picture covers what that view sees of the ground, so the two line up.
  track_map::AddTrackMap(root, layout,
                         engine::Bounds({b.center.x, 0, b.center.z}, {2 * half, 0, 2 * half}));

  for (GameObject* c : {&spawns, &triggers, &checkpoints, &path}) c->SetActive(false);
  data.SpawnPointContainer = &spawns.transform();
  data.trackTriggerPoints = &triggers.transform();
  data.CheckPointContainer = &checkpoints.transform();
  data.TrackPath = &path.transform();
  data.MiniMapTransform = &minimap.transform();
  data.targetLapTime = d.targetLap;
  data.aiPace = d.aiPace;
  return data;
}

}  // namespace

std::filesystem::path TrackFile(int trackNumber) {
  return engine::AssetFiles::Path("tracks/track" + std::to_string(trackNumber) + ".json");
}

// Reports the first problem found, numbering rules and landmarks from 1. Build does not call this
// itself, so a layout that did not come through LoadTrack should be checked first.
std::string CheckBuildable(const TrackLayout& layout) {
  const auto& d = layout.description();
  for (size_t i = 0; i < d.scenery.size(); ++i)
    if (!track_scenery::IsSceneryKind(d.scenery[i].kind))
      return "scenery rule " + std::to_string(i + 1) + ": no scenery of kind \"" +
             d.scenery[i].kind + "\"";
  for (size_t i = 0; i < d.landmarks.size(); ++i) {
    const auto& m = d.landmarks[i];
    const std::string which = "landmark " + std::to_string(i + 1);
    if (!track_scenery::IsSceneryKind(m.kind))
      return which + ": no scenery of kind \"" + m.kind + "\"";
    // Measured out from the road's edge to the barrier's outer face, plus the landmark's own
    // footprint. A runoff of 4, a barrier of 0.5 and a footprint of 6 give 10.5 m.
    float reach = d.runoff + TrackLayout::kBarrierThickness +
                  track_scenery::SceneryFootprint(m.kind, m.size);
    // Locate gets just the point, not the distance it was derived from, so a landmark clear of its
    // own stretch is still refused if it comes too near another part of the loop.
    if (layout.Locate(layout.PointAt(m.distance, m.lateral), reach))
      return which + " (" + m.kind + ") reaches onto the road or its barriers";
  }
  return "";
}

std::optional<TrackLayout> LoadTrack(const std::filesystem::path& file) {
  return Orn::Level::LoadTrackFile(file, CheckBuildable);
}

TrackData& Build(GameObject& root, const TrackLayout& layout) {
  engine::Engine& engine = engine::Engine::Current();
  // Paired with EndBuild at the bottom; a return added in between would have to call that too.
  engine.BeginBuild();
  const auto& d = layout.description();
  track_scenery::MaterialCache cache;
  Materials m{cache.Get("road", d.colors.road),       cache.Get("line", d.colors.line),
              cache.Get("kerb", d.colors.kerb),       cache.Get("kerbAlt", d.colors.kerbAlt),
              cache.Get("barrier", d.colors.barrier), cache.Get("ground", d.colors.ground),
              cache.Get("far", d.colors.far)};
  BuildBarrierColliders(BuildRoad(root, layout, m), layout);
  BuildGround(root, layout, m);
  BuildScenery(root, layout);
  track_billboards::Build(root, layout);
  BuildTokens(root, layout);
  BuildChecklines(root, layout);
  BuildLights(root, layout);
  TrackData& data = BuildContainers(root, layout);

  // Last, so that they wake after every token and checkline they collect.
  auto& level = root.AddComponent<Orn::Level::LevelRoot>();
  engine::Bounds world = layout.bounds();
  // Adds 200 m on each side. Height is not taken from the layout but fixed at -100 to 100.
  world.Expand(400);
  level.worldBoundsMin = {world.min().x, -100, world.min().z};
  level.worldBoundsMax = {world.max().x, 100, world.max().z};
  // These names must match the category strings set in BuildTokens and BuildChecklines.
  level.categories = {"tokens", "checklines"};
  root.AddComponent<Orn::Level::TokensManager>();
  root.AddComponent<Orn::Level::ChecklinesManager>();
  root.AddComponent<Orn::Level::LevelInitializer>();
  engine.EndBuild();
  return data;
}

// The range check and file reading sit inside the function, so they run when the prefab is built
// and not when it is requested. The name keeps the requested number even if track 1 takes its
// place: asking for 9 gives an object called Track9 holding track 1.
engine::Prefab TrackPrefab(int trackNumber) {
  return engine::Prefab{
      "Track" + std::to_string(trackNumber), [trackNumber](GameObject& root) {
        int number = trackNumber;
        if (number < 1 || number > kTrackCount) {
          engine::Debug::LogError("Track number " + std::to_string(number) +
                                  " is not one of 1 to " + std::to_string(kTrackCount) +
                                  ": building track 1");
          number = 1;
        }
        std::optional<TrackLayout> layout = LoadTrack(TrackFile(number));
        // Track 1 is its own last resort, so its failure is not retried.
        if (!layout && number != 1) {
          engine::Debug::LogError("Building track 1 in place of track " + std::to_string(number));
          layout = LoadTrack(TrackFile(1));
        }
        if (layout) Build(root, *layout);
        else root.AddComponent<TrackData>();
      }};
}

}  // namespace track_builder
