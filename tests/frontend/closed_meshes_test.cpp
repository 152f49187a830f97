// Closed meshes are drawn one-sided (back faces culled, lit on their front only) and open ones
// from both sides: which is which, and that every primitive still shows lit from where the light
// is, whichever side of an open one the camera sees.
#include "frontend/meshes.h"
#include "window_fixture.h"

namespace frontend_test {
namespace {

using namespace engine;

frontend::Mesh WithoutLastFace(frontend::Mesh m) {
  m.vertices.resize(m.vertices.size() - 6 * 8);
  return m;
}

frontend::Mesh WithFirstTriangleTurned(frontend::Mesh m) {
  for (int k = 0; k < 8; ++k) std::swap(m.vertices[1 * 8 + k], m.vertices[2 * 8 + k]);
  return m;
}

// Four faces round a corner: a closed solid of a scene's own, with its seams split.
TriangleMesh Tetrahedron() {
  TriangleMesh t;
  Vector3 p[4] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
  const uint32_t faces[4][3] = {{0, 2, 1}, {0, 1, 3}, {0, 3, 2}, {1, 2, 3}};
  for (const auto& f : faces)
    for (uint32_t i : f) {
      t.indices.push_back(static_cast<uint32_t>(t.vertices.size()));
      t.vertices.push_back(p[i]);
      t.normals.push_back({0, 1, 0});
    }
  return t;
}

TEST(ClosedMeshTest, OnlyMeshesEnclosingAVolumeCount) {
  using frontend::PrimitiveMesh;
  TriangleMesh open = Tetrahedron();
  open.indices.resize(9);
  struct Case {
    const char* name;
    frontend::Mesh mesh;
    bool closed;
  };
  const Case cases[] = {
      {"box", PrimitiveMesh(PrimitiveType::Box), true},
      {"cylinder", PrimitiveMesh(PrimitiveType::Cylinder), true},
      {"coarse cylinder", PrimitiveMesh(PrimitiveType::Cylinder, true), true},
      {"sphere", PrimitiveMesh(PrimitiveType::Sphere), true},
      {"coarse sphere", PrimitiveMesh(PrimitiveType::Sphere, true), true},
      {"plane", PrimitiveMesh(PrimitiveType::Plane), false},
      {"quad", PrimitiveMesh(PrimitiveType::Quad), false},
      {"box missing a face", WithoutLastFace(PrimitiveMesh(PrimitiveType::Box)), false},
      {"box with a face turned inward", WithFirstTriangleTurned(PrimitiveMesh(PrimitiveType::Box)),
       false},
      {"own solid", frontend::ExpandTriangles(Tetrahedron()), true},
      {"own solid missing a face", frontend::ExpandTriangles(open), false},
      {"no triangles", frontend::Mesh{}, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(frontend::IsClosed(c.mesh), c.closed) << c.name;
  }
}

// The sun shines from behind the camera; the ambient light is near black. A face turned the wrong
// way, culled, or lit on its unseen side would show dark or as background.
TEST_F(WindowTest, EveryPrimitiveShowsLitFromEitherSideOfAnOpenOne) {
  struct Case {
    const char* name;
    PrimitiveType type;
    Vector3 euler;  // degrees
  };
  const Case cases[] = {
      {"box", PrimitiveType::Box, {0, 0, 0}},
      {"cylinder", PrimitiveType::Cylinder, {0, 0, 0}},
      {"sphere", PrimitiveType::Sphere, {0, 0, 0}},
      {"plane facing the camera", PrimitiveType::Plane, {-90, 0, 0}},
      {"plane seen from behind", PrimitiveType::Plane, {90, 0, 0}},
      {"quad facing the camera", PrimitiveType::Quad, {0, 0, 0}},
      {"quad seen from behind", PrimitiveType::Quad, {0, 180, 0}},
  };
  const Vector3 at{0, kCameraY, 4};
  Open([] {
    MakeCamera();
    auto& sun = GameObject::Create("Sun");
    sun.AddComponent<Light>().type = LightType::Directional;
    RenderSettings::Current().sun = sun.GetComponent<Light>();
    RenderSettings::Current().ambientLight = {0.05f, 0.05f, 0.05f, 1};
    RenderSettings::Current().fog = false;
  });
  GameObject* shown = nullptr;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (shown) Destroy(*shown);
    shown = &MakeMesh(c.name, c.type, at, {4, 4, 4}, Color::white());
    shown->transform().SetRotation(Quaternion::Euler(c.euler.x, c.euler.y, c.euler.z));
    Step(2);
    frontend::Picture p = window_->Capture();
    Vector2 centre = Project(at, width(), height());
    Pixel px = At(p, static_cast<int>(centre.x), static_cast<int>(centre.y));
    EXPECT_GT(px.r, 150) << px.r << " " << px.g << " " << px.b;
    EXPECT_FALSE(Near(px, kSky, 10));
  }
}

}  // namespace
}  // namespace frontend_test
