#include "app/scenes/race_minimap.h"

#include "platform/ui_widgets.h"
#include "race/minimap_panel.h"

using namespace engine;

namespace content {

void BuildRaceMinimap(GameObject& canvas, Camera& view) {
  GameObject& root = GameObject::Create("MiniMap");
  // With the head-up display, so that it goes when the display's panels take the screen.
  Transform* hud = canvas.transform().Find("RaceDisplay/HUD");
  root.transform().SetParent(hud ? hud : &canvas.transform(), false);
  // Right of centre, clear of the banner, the lap times, the pause button and the pedals.
  UI::Rect(root, {-195, -295}, {kMiniMapSize, kMiniMapSize}, {1, 1});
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
