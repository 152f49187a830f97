// The sky under a skybox camera: it alone fills whatever the scene leaves, every way the camera
// looks, so nothing of an earlier frame shows through. And the round primitives' meshes, fine
// and coarse, keep their shape.
#include "frontend/meshes.h"
#include "window_fixture.h"

namespace frontend_test {
namespace {

using namespace engine;

class SkyWindowTest : public WindowTest {};

TEST_F(SkyWindowTest, TheSkyFillsEveryPixelTheSceneLeaves) {
  GameObject* wall = nullptr;
  Open([&wall] {
    RenderSettings& s = RenderSettings::Current();
    s.skyColor = kSky;
    s.fog = false;
    MakeCamera().GetComponent<Camera>()->clearFlags = CameraClearFlags::Skybox;
    // Red over the whole view first, so that a pixel the sky misses shows red. A quad just in
    // front of the camera: from inside a closed mesh the culled faces show nothing.
    wall = &MakeMesh("Wall", PrimitiveType::Quad, {0, kCameraY, kCameraZ + 1}, {6, 6, 1}, kCar);
  });
  Step(3);
  const int w = width(), h = height();
  // The wall's red, lit or in its own shade.
  auto red = [](Pixel p) { return p.r > 50 && p.r > 3 * (p.g + 5) && p.r > 3 * (p.b + 5); };
  ASSERT_GT(CountIn(window_->Capture(), 0, 0, w, h, red), w * h * 9 / 10);
  wall->SetActive(false);

  struct View {
    const char* name;
    float pitch;  // degrees, down positive
  };
  for (View v : {View{"down", 85}, View{"level", 0}, View{"up", -70}}) {
    SCOPED_TRACE(v.name);
    Camera::main()->transform().SetRotation(Quaternion::Euler(v.pitch, 30, 0));
    Step(1);
    frontend::Picture shot = window_->Capture();
    EXPECT_EQ(CountIn(shot, 0, 0, w, h, red), 0);
    // Straight down there is no horizon: the sky's own colour.
    if (v.pitch > 80) {
      EXPECT_TRUE(Near(At(shot, w / 2, h / 2), kSky, 6));
    }
  }
}

TEST(PrimitiveMeshTest, RoundMeshesKeepTheirShapeFineAndCoarse) {
  struct Case {
    PrimitiveType type;
    bool coarse;
  };
  const Case cases[] = {{PrimitiveType::Cylinder, false},
                        {PrimitiveType::Cylinder, true},
                        {PrimitiveType::Sphere, false},
                        {PrimitiveType::Sphere, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << static_cast<int>(c.type) << (c.coarse ? " coarse" : ""));
    const frontend::Mesh& m = frontend::PrimitiveMesh(c.type, c.coarse);
    ASSERT_GT(m.vertexCount(), 0);
    ASSERT_EQ(m.vertexCount() % 3, 0);
    float widest = 0, highest = 0;
    for (int i = 0; i < m.vertexCount(); ++i) {
      const float* v = &m.vertices[static_cast<size_t>(i) * 8];
      Vector3 p{v[0], v[1], v[2]}, n{v[3], v[4], v[5]};
      EXPECT_NEAR(n.magnitude(), 1, 1e-4f);
      // Normals point out of the body: away from the axis or the centre.
      Vector3 out = c.type == PrimitiveType::Sphere ? p : Vector3{p.x, 0, p.z};
      if (std::fabs(n.y) < 0.5f) {
        EXPECT_GT(Vector3::Dot(n, out), 0);
      }
      widest = std::max(widest, std::sqrt(p.x * p.x + p.z * p.z));
      highest = std::max(highest, std::fabs(p.y));
    }
    // Unit size whatever the detail: diameter 1, and height 1.
    EXPECT_NEAR(widest, 0.5f, 1e-4f);
    EXPECT_NEAR(highest, 0.5f, 1e-4f);
    if (c.coarse) {
      EXPECT_LT(m.vertexCount(), frontend::PrimitiveMesh(c.type).vertexCount());
    }
  }
}

}  // namespace
}  // namespace frontend_test
