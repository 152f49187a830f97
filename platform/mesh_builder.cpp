/*
 * Builds flat-shaded solids by appending triangles to one mesh until Build hands it over. Box
 * makes two rings for Loft, Loft joins rings with quads and caps, and Triangle does the writing.
 * Callers need not care about winding: each face gets a point on its inner side and is turned away
 * from it.
 */
#include "platform/mesh_builder.h"

#include <memory>

namespace engine {

namespace {

Vector3 Centroid(const std::vector<Vector3>& ring) {
  Vector3 c;
  for (Vector3 p : ring) c += p;
  return ring.empty() ? c : c / static_cast<float>(ring.size());
}

}  // namespace

void MeshBuilder::Triangle(Vector3 a, Vector3 b, Vector3 c, Vector3 inside) {
  Vector3 n = Vector3::Cross(b - a, c - a);
  float length = n.magnitude();
  // The cross product is twice the area, so slivers and collapsed quads are dropped here.
  if (length < 1e-7f) return;
  n = n / length;
  if (Vector3::Dot(n, (a + b + c) / 3 - inside) < 0) {
    n = -n;
    // Swapping two corners keeps the winding in step with the flipped normal.
    std::swap(b, c);
  }
  // Corners are not shared between triangles, so every face keeps its own normal; a box takes 36
  // vertices.
  uint32_t k = static_cast<uint32_t>(mesh_.vertices.size());
  for (Vector3 v : {a, b, c}) {
    mesh_.vertices.push_back(v);
    mesh_.normals.push_back(n);
  }
  mesh_.indices.insert(mesh_.indices.end(), {k, k + 1, k + 2});
}

void MeshBuilder::Quad(Vector3 a, Vector3 b, Vector3 c, Vector3 d, Vector3 inside) {
  Triangle(a, b, c, inside);
  Triangle(a, c, d, inside);
}

void MeshBuilder::Loft(const std::vector<std::vector<Vector3>>& rings) {
  if (rings.size() < 2) return;
  std::vector<Vector3> centres;
  for (const auto& ring : rings) centres.push_back(Centroid(ring));
  for (size_t i = 0; i + 1 < rings.size(); ++i) {
    const auto &r0 = rings[i], &r1 = rings[i + 1];
    const size_t n = std::min(r0.size(), r1.size());
    Vector3 inside = (centres[i] + centres[i + 1]) / 2;
    for (size_t j = 0; j < n; ++j) {
      // Wraps round to close the ring.
      size_t k = (j + 1) % n;
      Quad(r0[j], r0[k], r1[k], r1[j], inside);
    }
  }
  // Caps: a fan round each end ring, facing away from the solid.
  for (size_t end : {size_t{0}, rings.size() - 1}) {
    const auto& ring = rings[end];
    // The neighbouring ring's centre lies on the solid's side of the cap.
    Vector3 inside = centres[end == 0 ? 1 : end - 1];
    for (size_t j = 1; j + 1 < ring.size(); ++j) Triangle(ring[0], ring[j], ring[j + 1], inside);
  }
}

void MeshBuilder::Box(Vector3 c, Vector3 s) {
  Vector3 h = s * 0.5f;
  auto ring = [&](float z) {
    return std::vector<Vector3>{{c.x - h.x, c.y - h.y, z},
                                {c.x + h.x, c.y - h.y, z},
                                {c.x + h.x, c.y + h.y, z},
                                {c.x - h.x, c.y + h.y, z}};
  };
  Loft({ring(c.z - h.z), ring(c.z + h.z)});
}

TriangleMeshRef MeshBuilder::Build(const std::string& name) {
  auto m = std::make_shared<TriangleMesh>(std::move(mesh_));
  // A moved-from mesh has no dependable contents, so a fresh one lets the builder start again.
  mesh_ = TriangleMesh();
  m->name = name;
  m->ShrinkToFit();
  m->RecalculateBounds();
  return m;
}

}  // namespace engine
