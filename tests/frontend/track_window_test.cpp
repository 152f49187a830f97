// The shipped circuits in the window: from behind the pole position the road ahead is drawn in
// asphalt, unlike the ground beside it, and it is the road's meshes that draw it; from the
// minimap pose the whole loop shows. Set RACER_TEST_SHOTS to a folder to keep the pictures.
#include "frontend/screenshot.h"
#include "race/track_builder.h"
#include "window_fixture.h"

namespace frontend_test {
namespace {

using namespace engine;
using Orn::Level::TrackLayout;

// Where a world point appears through the main camera (pixels, y down), by the pinhole model.
Vector2 ThroughCamera(Vector3 p, int w, int h, bool* inFront = nullptr) {
  Camera* cam = Camera::main();
  Vector3 local =
      Quaternion::Inverse(cam->transform().rotation()) * (p - cam->transform().position());
  if (inFront) *inFront = local.z > cam->nearClipPlane;
  float t = std::tan(cam->fieldOfView * 3.14159265f / 360), aspect = static_cast<float>(w) / h;
  return {(local.x / local.z / (t * aspect) + 1) / 2 * w, (1 - local.y / local.z / t) / 2 * h};
}

int Difference(Pixel a, Pixel b) {
  return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b);
}

// A pixel a lit, unfogged surface of this colour could show: the colour scaled by one light
// level, give or take a little.
bool LooksLike(Pixel p, Color c) {
  float level = (p.r + p.g + p.b) / (255.0f * (c.r + c.g + c.b));
  return level > 0.4f && level < 2.2f && Near(p, {c.r * level, c.g * level, c.b * level, 1}, 14);
}

void Keep(const frontend::Picture& p, const std::string& name) {
  if (const char* dir = std::getenv("RACER_TEST_SHOTS"))
    frontend::WritePng(p, std::string(dir) + "/" + name + ".png");
}

class TrackWindowTest : public WindowTest, public ::testing::WithParamInterface<int> {
 protected:
  void OpenTrack() {
    Open([this] {
      GameObject& cam = GameObject::Create("Main Camera");
      cam.tag = "MainCamera";
      cam.AddComponent<Camera>().farClipPlane = 3000;
      camera = &cam;
      track = &Instantiate(track_builder::TrackPrefab(GetParam()));
    });
    Step(1);
    layout = track_builder::LoadTrack(track_builder::TrackFile(GetParam()));
    ASSERT_TRUE(layout);
    data = track->GetComponent<TrackData>();
    ASSERT_TRUE(data);
  }
  // Behind and above a spot of the road, looking along it.
  void LookAlong(float distance, float back, float up, float pitch) {
    auto pose = layout->At(distance - back);
    camera->transform().SetPosition(layout->PointAt(distance - back, 0) + Vector3{0, up, 0});
    camera->transform().SetRotation(Quaternion::Euler(pitch, pose.heading, 0));
    Step(1);
  }

  GameObject* camera = nullptr;
  GameObject* track = nullptr;
  TrackData* data = nullptr;
  std::optional<TrackLayout> layout;
};

TEST_P(TrackWindowTest, RoadAheadIsAsphaltAndDrawnByTheRoadMeshes) {
  OpenTrack();
  int w = width(), h = height();
  // From behind the pole position: the grid lies on the start straight of every circuit.
  Transform* pole = data->SpawnPointContainer->GetChild(0);
  camera->transform().SetPosition(pole->position() - pole->forward() * 6 + Vector3{0, 2.5f, 0});
  camera->transform().SetRotation(pole->rotation() * Quaternion::Euler(8, 0, 0));
  Step(2);
  frontend::Picture shot = window_->Capture();
  Keep(shot, "track" + std::to_string(GetParam()) + "_grid");

  const auto& d = layout->description();
  auto road = layout->At(d.startLine + 12);
  // Between the centre line's dashes and the grid's bars, where only asphalt shows.
  Vector3 asphalt = road.position + road.right() * (road.halfWidth * 0.35f);
  // Far enough out that the barrier (1 m tall) does not hide the ground from 2.5 m up.
  auto further = layout->At(d.startLine + 40);
  Vector3 beyond = further.position - further.right() * (further.halfWidth + d.runoff + 20);
  Vector2 a = ThroughCamera(asphalt, w, h), g = ThroughCamera(beyond, w, h);
  ASSERT_TRUE(a.x > 0 && a.x < w && a.y > 0 && a.y < h) << a.x << "," << a.y;
  ASSERT_TRUE(g.x > 0 && g.x < w && g.y > 0 && g.y < h) << g.x << "," << g.y;
  Pixel ap = At(shot, static_cast<int>(a.x), static_cast<int>(a.y));
  Pixel gp = At(shot, static_cast<int>(g.x), static_cast<int>(g.y));
  EXPECT_TRUE(LooksLike(ap, d.colors.road)) << ap.r << "," << ap.g << "," << ap.b;
  EXPECT_GT(Difference(ap, gp), 60) << "road " << ap.r << "," << ap.g << "," << ap.b
                                    << " ground " << gp.r << "," << gp.g << "," << gp.b;

  // Hidden, the road's meshes take the asphalt with them: the ground shows through.
  GameObject& meshes = track->transform().Find("Road")->gameObject();
  meshes.SetActive(false);
  frontend::Picture bare = window_->Capture();
  meshes.SetActive(true);
  int changed = 0;
  for (int y = static_cast<int>(a.y) - 10; y < static_cast<int>(a.y) + 10; ++y)
    for (int x = static_cast<int>(a.x) - 40; x < static_cast<int>(a.x) + 40; ++x)
      if (Difference(At(shot, x, y), At(bare, x, y)) > 30) ++changed;
  EXPECT_GT(changed, 1200);
}

TEST_P(TrackWindowTest, MinimapPoseSeesTheWholeLoop) {
  OpenTrack();
  camera->transform().SetPositionAndRotation(data->MiniMapTransform->position(),
                                             data->MiniMapTransform->rotation());
  // A map camera's own settings: its depth range about the ground (so that paint, asphalt
  // and ground stay in order from this high), and no fog, which would hide everything.
  Camera& lens = *camera->GetComponent<Camera>();
  lens.fieldOfView = 60;
  float above = data->MiniMapTransform->position().y;
  lens.nearClipPlane = above * 0.8f;
  lens.farClipPlane = above + 100;
  RenderSettings::Current().fog = false;
  Step(2);
  frontend::Picture top = window_->Capture();
  Keep(top, "track" + std::to_string(GetParam()) + "_map");
  int w = width(), h = height();
  // Every tenth racing-line node lands inside the picture, on asphalt.
  const auto& line = layout->racingLine();
  int onAsphalt = 0, checked = 0;
  for (size_t i = 0; i < line.size(); i += 10) {
    bool front = false;
    Vector2 p = ThroughCamera(line[i], w, h, &front);
    ASSERT_TRUE(front && p.x >= 0 && p.x < w && p.y >= 0 && p.y < h) << "node " << i;
    ++checked;
    onAsphalt += LooksLike(At(top, static_cast<int>(p.x), static_cast<int>(p.y)),
                           layout->description().colors.road)
                     ? 1
                     : 0;
  }
  EXPECT_GT(onAsphalt, checked * 3 / 4) << onAsphalt << " of " << checked;
  // Round the loop from the grid, a few views of the road as a driver sees it.
  RenderSettings::Current().fog = true;
  lens.nearClipPlane = 0.3f;
  lens.farClipPlane = 3000;
  for (int k = 0; k < 4; ++k) {
    LookAlong(layout->length() * (0.125f + 0.25f * k), 8, 3, 10);
    Keep(window_->Capture(), "track" + std::to_string(GetParam()) + "_view" + std::to_string(k));
  }
}

INSTANTIATE_TEST_SUITE_P(Tracks, TrackWindowTest, ::testing::Values(1, 2, 3, 4));

}  // namespace
}  // namespace frontend_test
