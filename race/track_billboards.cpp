/*
 * Stands kBoards billboards at even intervals along the left of the track, behind the barrier,
 * each made of two posts and a panel. Every panel starts with a picture computed pixel by pixel;
 * if an ad server is set, it also gets a component that is given the delivery address and
 * location.
 */
#include "race/track_billboards.h"

#include <string>

#include "platform/render.h"
#include "shell/ad_server_settings.h"
#include "shell/ad_tag_manager.h"

namespace track_billboards {

using engine::GameObject;
using engine::Vector3;

namespace {
constexpr float kWidth = 10, kHeight = 4, kClearance = 2.5f;  // metres; the board's foot
constexpr float kBeyondBarrier = 3;

GameObject& Part(GameObject& parent, const std::string& name, Vector3 at, Vector3 scale,
                 engine::MaterialRef material) {
  GameObject& go = GameObject::Create(name);
  go.transform().SetParent(&parent.transform(), false);
  go.transform().SetLocalPosition(at);
  go.transform().SetLocalScale(scale);
  auto& mesh = go.AddComponent<engine::MeshRenderer>();
  mesh.mesh = engine::PrimitiveType::Box;
  mesh.material = std::move(material);
  return go;
}
}  // namespace

std::shared_ptr<const engine::Texture2D> Poster() {
  auto p = std::make_shared<engine::Texture2D>();
  p->width = 256;
  p->height = 128;
  // Four bytes a pixel in rows without padding, which the offset in the loop relies on.
  p->rgba.resize(static_cast<size_t>(p->width) * p->height * 4);
  for (int y = 0; y < p->height; ++y)
    for (int x = 0; x < p->width; ++x) {
      uint8_t* c = &p->rgba[(static_cast<size_t>(y) * p->width + x) * 4];
      uint8_t r = 16, g = 18, b = 30;  // the menus' night blue
      // Diagonal orange bands 14 pixels wide: x + y from 0 to 13 is orange, 14 to 27 stays blue.
      if (x < 110 && ((x + y) / 14) % 2 == 0) r = 245, g = 140, b = 30;
      // A chequered square of six by six fields, 16 pixels each, starting with a light one at
      // (140, 16).
      if (x >= 140 && x < 236 && y >= 16 && y < 112)
        r = g = b = (((x - 140) / 16 + (y - 16) / 16) % 2 == 0) ? 240 : 20;
      c[0] = r, c[1] = g, c[2] = b, c[3] = 255;
    }
  return p;
}

void Build(GameObject& root, const Orn::Level::TrackLayout& layout) {
  const auto& d = layout.description();
  const AdServerSettings ads = AdServerSettings::Current();
  GameObject& boards = GameObject::Create("Billboards");
  boards.transform().SetParent(&root.transform(), false);
  auto post = engine::MakeMaterial("BillboardPost", {0.35f, 0.36f, 0.4f, 1});
  for (int k = 0; k < kBoards; ++k) {
    // The first board stands 60 m past the start line; the distance can run past the loop's length
    // for later ones.
    float along = d.startLine + 60 + layout.length() * static_cast<float>(k) / kBoards;
    Orn::Level::RoadPose pose = layout.At(along);
    // Negative because positive offsets go to the road's right.
    float lateral =
        -(pose.halfWidth + d.runoff + Orn::Level::TrackLayout::kBarrierThickness + kBeyondBarrier);
    GameObject& board = GameObject::Create("Billboard" + std::to_string(k + 1));
    board.transform().SetParent(&boards.transform(), false);
    board.transform().SetLocalPosition(pose.position + pose.right() * lateral);
    // Its face turned to the road.
    board.transform().SetLocalRotation(engine::Quaternion::Euler(0, pose.heading + 90, 0));
    // The posts stand 4.5 m either side of the middle and end at 2.5 m, where the panel's lower
    // edge begins.
    for (float side : {-1.0f, 1.0f})
      Part(board, "Post", {side * (kWidth / 2 - 0.5f), kClearance / 2, 0}, {0.3f, kClearance, 0.3f},
           post);
    // Each board has its own face material, while the posts share one.
    auto face = engine::MakeMaterial("Billboard", engine::Color::white());
    face->picture = Poster();
    face->emission = {0.25f, 0.25f, 0.25f, 1};  // printed boards read in the shade too
    GameObject& panel =
        Part(board, "Face", {0, kClearance + kHeight / 2, 0}, {kWidth, kHeight, 0.25f}, face);
    // Without a server the board is already complete and keeps its drawn poster.
    if (ads.server.empty()) continue;
    auto& fetch = panel.AddComponent<Ulmo::AdTagManager>();
    fetch.BaseUrl = ads.DeliveryUrl();
    fetch.Location = ads.location;
    fetch.ZoneId = 0;
  }
}

}  // namespace track_billboards
