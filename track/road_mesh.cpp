/*
 * Turns a track layout into triangle meshes by sampling the road at chosen distances and joining
 * the samples into bands. RoadStations picks the distances, AppendStrip and AppendWall look up the
 * pose at each one and build rows of points, and AppendRibbon turns pairs of rows into vertices
 * and indices. AppendGround needs no layout and feeds AppendRibbon from a plain grid. The
 * functions add to the mesh they are given, so several parts can share one mesh.
 */
#include "track/road_mesh.h"

#include <algorithm>
#include <cmath>

namespace Orn::Level {

using engine::Vector2;
using engine::Vector3;

namespace {

// Longest step along a straight (fog and light are worked out per vertex), and the angle a
// curve may turn between two stations.
constexpr float kStraightStep = 10;
constexpr float kCurveStepDeg = 4;

float Lateral(const RoadPose& pose, RoadOffset o) { return o.edges * pose.halfWidth + o.metres; }

}  // namespace

std::vector<float> RoadStations(const TrackLayout& layout, float from, float to) {
  std::vector<float> out;
  if (to <= from) return out;
  const auto& pieces = layout.pieces();
  float at = from;
  out.push_back(at);
  while (at < to - 1e-3f) {
    RoadPose pose = layout.At(at);
    const PlacedPiece& p = pieces[static_cast<size_t>(pose.piece)];
    // A station sits on every joint so that a mesh turns exactly where the road does. The
    // distance is unwrapped: `from` may lie on a later lap than the piece's start.
    float pieceEnd = at - pose.along + p.length;
    // A curve of radius 50 gets steps of about 3.5 m (50 times 4 degrees in radians); radius 200
    // would give 14 and is cut to 10.
    float step = p.piece.kind == PieceKind::Straight
                     ? kStraightStep
                     : std::clamp(p.piece.radius * kCurveStepDeg * engine::Mathf::Deg2Rad, 0.5f,
                                  kStraightStep);
    // The nearest of a full step, the end of the range and the piece's end wins. If rounding puts
    // the piece's end at or before the current distance it is ignored, as a step of zero would
    // never leave the loop.
    float next = std::min({at + step, to, pieceEnd > at + 1e-3f ? pieceEnd : at + step});
    out.push_back(next);
    at = next;
  }
  return out;
}

void AppendRibbon(engine::TriangleMesh& mesh, const std::vector<Vector3>& rowA,
                  const std::vector<Vector3>& rowB, const std::vector<Vector3>& normals) {
  // Rows of unequal length are cut to the shortest, and fewer than two points make no quad.
  const size_t n = std::min({rowA.size(), rowB.size(), normals.size()});
  if (n < 2) return;
  const uint32_t base = static_cast<uint32_t>(mesh.vertices.size());
  float v = 0;
  for (size_t i = 0; i < n; ++i) {
    if (i > 0) v += Vector3::Distance(rowA[i], rowA[i - 1]);
    mesh.vertices.push_back(rowA[i]);
    mesh.vertices.push_back(rowB[i]);
    mesh.normals.push_back(normals[i]);
    mesh.normals.push_back(normals[i]);
    mesh.uvs.push_back(Vector2(0, v));
    mesh.uvs.push_back(Vector2(1, v));
  }
  auto triangle = [&](uint32_t a, uint32_t b, uint32_t c, Vector3 facing) {
    Vector3 pa = mesh.vertices[a], pb = mesh.vertices[b], pc = mesh.vertices[c];
    // If the triangle's cross product points against `facing`, swapping two corners reverses the
    // winding, so callers may pass the two rows in either order.
    if (Vector3::Dot(Vector3::Cross(pb - pa, pc - pa), facing) < 0) std::swap(b, c);
    mesh.indices.insert(mesh.indices.end(), {a, b, c});
  };
  for (size_t i = 0; i + 1 < n; ++i) {
    uint32_t a0 = base + static_cast<uint32_t>(2 * i), b0 = a0 + 1, a1 = a0 + 2, b1 = a0 + 3;
    Vector3 facing = (normals[i] + normals[i + 1]) * 0.5f;
    triangle(a0, a1, b0, facing);
    triangle(b0, a1, b1, facing);
  }
}

void AppendStrip(engine::TriangleMesh& mesh, const TrackLayout& layout, float from, float to,
                 RoadOffset a, RoadOffset b, float height) {
  std::vector<Vector3> left, right, up;
  for (float s : RoadStations(layout, from, to)) {
    RoadPose pose = layout.At(s);
    Vector3 lift{0, height, 0};
    left.push_back(pose.position + pose.right() * Lateral(pose, a) + lift);
    right.push_back(pose.position + pose.right() * Lateral(pose, b) + lift);
    up.push_back(Vector3::up());
  }
  AppendRibbon(mesh, left, right, up);
}

void AppendWall(engine::TriangleMesh& mesh, const TrackLayout& layout, float from, float to,
                RoadOffset inner, float thickness, float height) {
  std::vector<Vector3> innerBottom, innerTop, outerBottom, outerTop, towardsRoad, away, up;
  for (float s : RoadStations(layout, from, to)) {
    RoadPose pose = layout.At(s);
    float e = Lateral(pose, inner);
    // The back lies further from the centre line on either side: `inner` at -6 with thickness 0.5
    // puts it at -6.5. An offset of exactly 0 counts as right.
    float side = e < 0 ? -1.0f : 1.0f;
    Vector3 r = pose.right();
    Vector3 in = pose.position + r * e, out = pose.position + r * (e + side * thickness);
    Vector3 lift{0, height, 0};
    innerBottom.push_back(in);
    innerTop.push_back(in + lift);
    outerBottom.push_back(out);
    outerTop.push_back(out + lift);
    towardsRoad.push_back(r * -side);
    away.push_back(r * side);
    up.push_back(Vector3::up());
  }
  // Each face gets its own vertices, so the normals stay sharp at the edges. There are no bottom
  // or end faces.
  AppendRibbon(mesh, innerBottom, innerTop, towardsRoad);
  AppendRibbon(mesh, innerTop, outerTop, up);
  AppendRibbon(mesh, outerTop, outerBottom, away);
}

void AppendGround(engine::TriangleMesh& mesh, const engine::Bounds& area, float cell,
                  float height) {
  Vector3 lo = area.min(), size = area.size();
  // 95 m with a cell of 10 gives 10 cells of 9.5 m; an area of no width still gets one.
  int nx = std::max(1, static_cast<int>(std::ceil(size.x / cell)));
  int nz = std::max(1, static_cast<int>(std::ceil(size.z / cell)));
  for (int i = 0; i < nx; ++i) {
    float x0 = lo.x + size.x * static_cast<float>(i) / static_cast<float>(nx);
    // The same formula with i + 1 gives exactly the next column's x0, so no gap opens between
    // columns.
    float x1 = lo.x + size.x * static_cast<float>(i + 1) / static_cast<float>(nx);
    std::vector<Vector3> a, b, up;
    for (int k = 0; k <= nz; ++k) {
      float z = lo.z + size.z * static_cast<float>(k) / static_cast<float>(nz);
      a.push_back({x0, height, z});
      b.push_back({x1, height, z});
      up.push_back(Vector3::up());
    }
    AppendRibbon(mesh, a, b, up);
  }
}

}  // namespace Orn::Level
