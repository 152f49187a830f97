#include "app/scenes/race_minimap.h"

#include "platform/ui_widgets.h"
#include "race/minimap_panel.h"

using namespace engine;

namespace content {

void BuildRaceMinimap(GameObject& canvas, Camera& view) {
  // With the head-up display, so that it goes when the display's panels take the screen.
  Transform* hud = canvas.transform().Find("RaceDisplay/HUD");
  Transform* parent = hud ? hud : &canvas.transform();
  // Right of centre, clear of the banner, the lap times, the pause button and the pedals.
  const Vector2 at{-195, -295}, size{kMiniMapSize, kMiniMapSize}, topRight{1, 1};

  // Between the camera's view and the picture: snow and sand seen from above are as pale as
  // the road's band, and would swallow it. Darkened, every circuit's ground lets it stand out.
  GameObject& shade = GameObject::Create("MiniMapShade");
  shade.transform().SetParent(parent, false);
  UI::Rect(shade, at, size, topRight);
  auto& dim = shade.AddComponent<Image>();
  dim.color = kMiniMapShade;
  dim.raycastTarget = false;
  dim.outlineWidth = 2;
  dim.outlineColor = {0.02f, 0.03f, 0.06f, 0.9f};

  GameObject& root = GameObject::Create("MiniMap");
  root.transform().SetParent(parent, false);
  UI::Rect(root, at, size, topRight);
  auto& picture = root.AddComponent<Image>();
  picture.color = {1, 1, 1, 0.9f};
  auto& panel = root.AddComponent<MinimapPanel>();
  panel.picture = &picture;
  panel.view = &view;
  // Seen from hundreds of metres up, the fog would hide the track; the ground is a plain colour.
  view.fog = false;
  view.clearFlags = CameraClearFlags::SolidColor;
  view.backgroundColor = {0.08f, 0.1f, 0.14f, 1};
  view.depth = 1;
}

}  // namespace content
