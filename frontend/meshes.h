// The primitive meshes, at unit size (the transform's scale sizes them).
#pragma once

#include <vector>

#include "platform/render.h"

namespace frontend {

// Interleaved position (3), normal (3), texture coordinate (2); triangles, outward faces
// counter-clockwise seen from outside, by the right-hand rule on the engine's coordinates.
struct Mesh {
  std::vector<float> vertices;
  int vertexCount() const { return static_cast<int>(vertices.size() / 8); }
};
inline constexpr int kVertexStride = 8 * sizeof(float);

// Box: a unit cube about the origin. Plane: 1×1 in x–z facing up. Quad: 1×1 in x–y facing
// the viewer behind it (−z). Cylinder: diameter 1, height 1, along y. Sphere: diameter 1.
// `coarse` gives the round ones with fewer, larger faces, for things small on the screen.
const Mesh& PrimitiveMesh(engine::PrimitiveType type, bool coarse = false);
// A scene's own mesh in the same layout: one vertex per triangle corner. A mesh whose indices
// do not fit its vertices gives no triangles.
Mesh ExpandTriangles(const engine::TriangleMesh& mesh);
// Whether the triangles enclose a volume: every edge meets one running the other way, by
// position (a seam that splits normals or uvs still counts as joined). Only from outside is a
// closed mesh ever seen, so its back faces may be left out.
bool IsClosed(const Mesh& mesh);

}  // namespace frontend
