/*
 * Builds triangle lists in one interleaved layout, for the built-in shapes and for a scene's own
 * meshes. Flat shapes are put together by Face and round ones are computed slice by slice, all
 * appending through Vertex. PrimitiveMesh builds the shapes once and hands out references, while
 * ExpandTriangles returns a new mesh per call. IsClosed then examines any such mesh by its
 * positions alone.
 */
#include "frontend/meshes.h"

#include <cmath>
#include <map>
#include <tuple>

namespace frontend {

namespace {

using engine::Vector3;

// Eight floats in this order; vertexCount and IsClosed depend on that stride.
void Vertex(Mesh& m, Vector3 p, Vector3 n, float u, float v) {
  m.vertices.insert(m.vertices.end(), {p.x, p.y, p.z, n.x, n.y, n.z, u, v});
}

// A face from its centre, its normal and two half-extent axes: texture u runs along `u`,
// v along `v`; the triangles wind counter-clockwise seen from the normal's side.
void Face(Mesh& m, Vector3 c, Vector3 n, Vector3 u, Vector3 v) {
  Vector3 a = c - u - v, b = c + u - v, d = c + u + v, e = c - u + v;
  // The sign tells whether a, b, d already runs counter-clockwise about the normal. For the box's
  // -z face u × v points to +z, the dot product is -0.25, and the other order is used. Corners
  // keep their texture coordinates either way.
  if (Vector3::Dot(Vector3::Cross(u, v), n) >= 0) {
    Vertex(m, a, n, 0, 0);
    Vertex(m, b, n, 1, 0);
    Vertex(m, d, n, 1, 1);
    Vertex(m, a, n, 0, 0);
    Vertex(m, d, n, 1, 1);
    Vertex(m, e, n, 0, 1);
  } else {
    Vertex(m, a, n, 0, 0);
    Vertex(m, d, n, 1, 1);
    Vertex(m, b, n, 1, 0);
    Vertex(m, a, n, 0, 0);
    Vertex(m, e, n, 0, 1);
    Vertex(m, d, n, 1, 1);
  }
}

// Corners are not shared between sides, so each side keeps its flat normal: 6 faces of 6 vertices.
Mesh MakeBox() {
  Mesh m;
  const float h = 0.5f;
  Face(m, {0, 0, -h}, {0, 0, -1}, {h, 0, 0}, {0, h, 0});
  Face(m, {0, 0, h}, {0, 0, 1}, {-h, 0, 0}, {0, h, 0});
  Face(m, {-h, 0, 0}, {-1, 0, 0}, {0, 0, -h}, {0, h, 0});
  Face(m, {h, 0, 0}, {1, 0, 0}, {0, 0, h}, {0, h, 0});
  Face(m, {0, h, 0}, {0, 1, 0}, {h, 0, 0}, {0, 0, h});
  Face(m, {0, -h, 0}, {0, -1, 0}, {h, 0, 0}, {0, 0, h});
  return m;
}

// A single sheet: its outer edges have no partner, so IsClosed is false for it, as for the quad.
Mesh MakePlane() {
  Mesh m;
  Face(m, {0, 0, 0}, {0, 1, 0}, {0.5f, 0, 0}, {0, 0, 0.5f});
  return m;
}

Mesh MakeQuad() {
  Mesh m;
  Face(m, {0, 0, 0}, {0, 0, -1}, {0.5f, 0, 0}, {0, 0.5f, 0});
  return m;
}

// Each slice adds 12 vertices: two side triangles, one of the top and one of the bottom. Side
// normals point outwards from the axis so the wall shades smoothly, while the caps repeat the rim
// with flat normals.
Mesh MakeCylinder(int n) {
  Mesh m;
  const float r = 0.5f, h = 0.5f;
  for (int i = 0; i < n; ++i) {
    float a0 = 2 * float(M_PI) * i / n, a1 = 2 * float(M_PI) * (i + 1) / n;
    Vector3 n0{std::cos(a0), 0, std::sin(a0)}, n1{std::cos(a1), 0, std::sin(a1)};
    Vector3 b0 = n0 * r + Vector3{0, -h, 0}, b1 = n1 * r + Vector3{0, -h, 0};
    Vector3 t0 = n0 * r + Vector3{0, h, 0}, t1 = n1 * r + Vector3{0, h, 0};
    // The last slice ends at u = 1, not back at 0, so the picture does not run backwards across
    // the seam.
    float u0 = float(i) / n, u1 = float(i + 1) / n;
    Vertex(m, b0, n0, u0, 0);
    Vertex(m, t1, n1, u1, 1);
    Vertex(m, b1, n1, u1, 0);
    Vertex(m, b0, n0, u0, 0);
    Vertex(m, t0, n0, u0, 1);
    Vertex(m, t1, n1, u1, 1);
    Vertex(m, {0, h, 0}, {0, 1, 0}, 0.5f, 0.5f);
    // The cap cuts a disc from the picture: a normal x of -1 to 1 becomes u of 0 to 1.
    Vertex(m, t1, {0, 1, 0}, 0.5f + n1.x / 2, 0.5f + n1.z / 2);
    Vertex(m, t0, {0, 1, 0}, 0.5f + n0.x / 2, 0.5f + n0.z / 2);
    Vertex(m, {0, -h, 0}, {0, -1, 0}, 0.5f, 0.5f);
    Vertex(m, b0, {0, -1, 0}, 0.5f + n0.x / 2, 0.5f + n0.z / 2);
    Vertex(m, b1, {0, -1, 0}, 0.5f + n1.x / 2, 0.5f + n1.z / 2);
  }
  return m;
}

Mesh MakeSphere(int rings, int segments) {
  Mesh m;
  // Ring 0 is the top pole and ring `rings` the bottom. The point has unit length, so it serves as
  // the normal and, halved, as the position.
  auto at = [&](int ring, int seg) {
    float theta = float(M_PI) * ring / rings, phi = 2 * float(M_PI) * seg / segments;
    return Vector3{std::sin(theta) * std::cos(phi), std::cos(theta),
                   std::sin(theta) * std::sin(phi)};
  };
  for (int r = 0; r < rings; ++r) {
    for (int s = 0; s < segments; ++s) {
      Vector3 a = at(r, s), b = at(r + 1, s), c = at(r + 1, s + 1), d = at(r, s + 1);
      float u0 = float(s) / segments, u1 = float(s + 1) / segments;
      float v0 = 1 - float(r) / rings, v1 = 1 - float(r + 1) / rings;
      // At each pole two corners of a cell coincide, leaving one of its two triangles with no
      // area; IsClosed skips such zero-length edges.
      Vertex(m, a * 0.5f, a, u0, v0);
      Vertex(m, d * 0.5f, d, u1, v0);
      Vertex(m, c * 0.5f, c, u1, v1);
      Vertex(m, a * 0.5f, a, u0, v0);
      Vertex(m, c * 0.5f, c, u1, v1);
      Vertex(m, b * 0.5f, b, u0, v1);
    }
  }
  return m;
}

}  // namespace

Mesh ExpandTriangles(const engine::TriangleMesh& source) {
  Mesh m;
  if (!source.IsValid()) return m;
  m.vertices.reserve(source.indices.size() * 8);
  for (uint32_t i : source.indices) {
    // Without texture coordinates every corner gets the default value.
    engine::Vector2 uv = source.uvs.empty() ? engine::Vector2() : source.uvs[i];
    Vertex(m, source.vertices[i], source.normals[i], uv.x, uv.y);
  }
  return m;
}

bool IsClosed(const Mesh& mesh) {
  // With no edges to fail the test, an empty mesh would otherwise pass as closed.
  if (mesh.vertexCount() == 0) return false;
  // Rounded to a tenth of a millimetre: a seam's two ends worked out by different sines meet.
  using Point = std::tuple<long, long, long>;
  auto at = [&](int i) {
    const float* v = &mesh.vertices[static_cast<size_t>(i) * 8];
    return Point{std::lround(v[0] * 1e4f), std::lround(v[1] * 1e4f), std::lround(v[2] * 1e4f)};
  };
  // Each directed edge counts +1 one way and -1 the other: a closed surface sums to zero on
  // every edge. Degenerate edges (both ends at one point) are left out.
  std::map<std::pair<Point, Point>, int> edges;
  for (int t = 0; t + 2 < mesh.vertexCount(); t += 3)
    for (int k = 0; k < 3; ++k) {
      Point a = at(t + k), b = at(t + (k + 1) % 3);
      if (a == b) continue;
      // The smaller point goes first in the key, so both directions share one entry: P to Q adds
      // 1, Q to P takes it away.
      if (a < b)
        ++edges[{a, b}];
      else
        --edges[{b, a}];
    }
  for (const auto& [edge, balance] : edges)
    if (balance != 0) return false;
  return true;
}

const Mesh& PrimitiveMesh(engine::PrimitiveType type, bool coarse) {
  // All seven are built on the first call and live until the program ends, so callers may keep the
  // reference. The coarse sphere has 360 vertices against 960.
  static const Mesh box = MakeBox(), plane = MakePlane(), quad = MakeQuad(),
                    cylinder = MakeCylinder(16), sphere = MakeSphere(10, 16),
                    coarseCylinder = MakeCylinder(8), coarseSphere = MakeSphere(6, 10);
  if (coarse && type == engine::PrimitiveType::Cylinder) return coarseCylinder;
  if (coarse && type == engine::PrimitiveType::Sphere) return coarseSphere;
  switch (type) {
    case engine::PrimitiveType::Box:
      return box;
    case engine::PrimitiveType::Plane:
      return plane;
    case engine::PrimitiveType::Quad:
      return quad;
    case engine::PrimitiveType::Cylinder:
      return cylinder;
    case engine::PrimitiveType::Sphere:
      return sphere;
  }
  return box;
}

}  // namespace frontend
