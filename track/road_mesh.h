// Triangle meshes that follow a laid-out track: road surfaces, paint, kerbs and walls, in the
// layout's coordinates. Pure data, for the builder to hand to renderers.
#pragma once

#include <vector>

#include "platform/bounds.h"
#include "platform/render.h"
#include "track/track_layout.h"

namespace Orn::Level {

// A lateral position across the road: `edges` half-widths of the road there plus `metres`
// (negative values lie left of the centre line).
struct RoadOffset {
  float edges = 0;
  float metres = 0;
};

// Distances from `from` to `to` (inclusive) at which a mesh samples the road: every piece
// joint between them, and close enough that a curve looks round.
std::vector<float> RoadStations(const TrackLayout& layout, float from, float to);

// A flat band from `from` to `to` between two offsets, `height` above the ground, facing up.
// Texture u runs across (0 to 1), v along (metres).
void AppendStrip(engine::TriangleMesh& mesh, const TrackLayout& layout, float from, float to,
                 RoadOffset a, RoadOffset b, float height);
// A wall along the road: its face towards the road stands at `inner`, `thickness` metres
// further out (away from the centre line) is its back, and it has a top at `height`.
void AppendWall(engine::TriangleMesh& mesh, const TrackLayout& layout, float from, float to,
                RoadOffset inner, float thickness, float height);
// A flat rectangle over the area's x and z, split into cells no larger than `cell` metres
// (fixed-function fog and light are worked out at the corners), facing up.
void AppendGround(engine::TriangleMesh& mesh, const engine::Bounds& area, float cell, float height);

// Two rows of points joined into quads; each triangle is wound so that it faces `normals`.
void AppendRibbon(engine::TriangleMesh& mesh, const std::vector<engine::Vector3>& rowA,
                  const std::vector<engine::Vector3>& rowB,
                  const std::vector<engine::Vector3>& normals);

}  // namespace Orn::Level
