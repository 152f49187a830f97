// Builds flat-shaded low-poly meshes from triangles, quads and lofts through cross-sections,
// for models made in code from a few numbers (cars, scenery).
#pragma once

#include <string>
#include <vector>

#include "platform/render.h"

namespace engine {

class MeshBuilder {
 public:
  // A triangle whose normal faces away from `inside`; a degenerate one is dropped.
  void Triangle(Vector3 a, Vector3 b, Vector3 c, Vector3 inside);
  void Quad(Vector3 a, Vector3 b, Vector3 c, Vector3 d, Vector3 inside);
  // A closed solid through cross-sections: every ring has the same number of points, in the
  // same order round the solid; the first and the last ring are capped.
  void Loft(const std::vector<std::vector<Vector3>>& rings);
  void Box(Vector3 centre, Vector3 size);
  bool empty() const { return mesh_.indices.empty(); }
  // The mesh so far, with its bounds; the builder starts over.
  TriangleMeshRef Build(const std::string& name);

 private:
  TriangleMesh mesh_;
};

}  // namespace engine
