/*
 * Draws the minimap dots and keeps the camera view lined up with the panel. Awake makes the two
 * dot sprites and a layer for each kind, and FindMap keeps looking for the track map until one
 * turns up. Each MapDot asks the panel for a dot in Start, then moves it when its car receives
 * "OnMapPosChanged", using PanelPoint to turn map pixels into panel units. LateUpdate refits the
 * camera's viewport to the panel and enables it only while there is a map.
 */
#include "race/minimap_panel.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "platform/engine.h"

using namespace engine;

namespace {

// A white shape on clear ground, `size` pixels a side: a disc, or a diamond.
SpriteRef ShapeSprite(const char* name, int size, bool diamond) {
  auto pixels = std::make_shared<Texture2D>();
  pixels->width = pixels->height = size;
  // Starts fully transparent, so the pixels skipped below stay clear.
  pixels->rgba.assign(static_cast<size_t>(size) * size * 4, 0);
  const float c = static_cast<float>(size) / 2;
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      // Distances are taken from pixel centres and scaled by half the size: in a 32-pixel sprite,
      // column 0 gives |0.5 - 16| / 16, about 0.97.
      float dx = std::fabs(static_cast<float>(x) + 0.5f - c) / c;
      float dy = std::fabs(static_cast<float>(y) + 0.5f - c) / c;
      // The sum of the distances bounds a diamond and the root of their squares a disc; both reach
      // the edge at 1.
      float d = diamond ? dx + dy : std::sqrt(dx * dx + dy * dy);
      if (d > 1) continue;
      // A dark rim keeps the dot apart from the pale road it sits on.
      uint8_t shade = d > 0.72f ? 30 : 255;
      uint8_t* p = &pixels->rgba[(static_cast<size_t>(y) * size + x) * 4];
      p[0] = p[1] = p[2] = shade;
      p[3] = 255;
    }
  auto sprite = std::make_shared<Sprite>();
  sprite->name = name;
  sprite->picture = pixels;
  sprite->width = sprite->height = size;
  return sprite;
}

Transform& Layer(GameObject& parent, const char* name) {
  GameObject& go = GameObject::Create(name);
  go.transform().SetParent(&parent.transform(), false);
  UI::Rect(go, {0, 0}, {0, 0}).Stretch();
  return go.transform();
}

}  // namespace

void MinimapPanel::Awake() {
  rivalSprite_ = ShapeSprite("RivalDot", 32, false);
  playerSprite_ = ShapeSprite("PlayerDot", 32, true);
  // Created before the player layer, because later siblings are drawn on top.
  rivals_ = &Layer(gameObject(), "RivalDots");
  players_ = &Layer(gameObject(), "PlayerDots");
}

void MinimapPanel::FindMap() {
  // Once a map is held the search stops, and the picture's sprite is set only on the call that
  // finds it.
  if (map) return;
  map = FindObjectOfType<TrackMap>();
  if (map && picture) {
    auto sprite = std::make_shared<Sprite>();
    sprite->name = "TrackMap";
    sprite->picture = map->image;
    sprite->width = map->imageWidth;
    sprite->height = map->imageHeight;
    picture->sprite = sprite;
  }
}

void MinimapPanel::LateUpdate() {
  FindMap();
  auto* rect = GetComponent<RectTransform>();
  if (!view || !rect) return;
  // The camera draws into the panel's place on the screen, whatever the screen's size.
  Rect r = rect->CanvasRect();
  view->rect = {r.x / kReferenceWidth, r.y / kReferenceHeight, r.width / kReferenceWidth,
                r.height / kReferenceHeight};
  view->SetEnabled(map.get() != nullptr);
}

void MinimapPanel::OnDisable() {
  // The view belongs to the panel: hidden with it.
  if (view) view->SetEnabled(false);
}

Vector2 MinimapPanel::PanelPoint(MapPixel pixel) const {
  const auto* rect = GetComponent<RectTransform>();
  if (!map || !rect || map->imageWidth <= 0 || map->imageHeight <= 0) return {0, 0};
  Rect r = rect->CanvasRect();
  // Scales by the share of the picture: pixel 256 of 1024 across a panel 200 wide lies at 50.
  return {static_cast<float>(pixel.first) / static_cast<float>(map->imageWidth) * r.width,
          static_cast<float>(pixel.second) / static_cast<float>(map->imageHeight) * r.height};
}

RectTransform& MinimapPanel::AddDot(bool player) {
  FindMap();
  GameObject& go = GameObject::Create(player ? "PlayerDot" : "RivalDot");
  go.transform().SetParent(player ? players_.get() : rivals_.get(), false);
  const float size = player ? kPlayerDot : kRivalDot;
  RectTransform& rt = UI::Rect(go, {0, 0}, {size, size}, {0, 1});
  auto& image = go.AddComponent<Image>();
  image.sprite = player ? playerSprite_ : rivalSprite_;
  image.color = player ? playerColor : rivalColor;
  go.SetActive(false);  // until the marker says where
  return rt;
}

void MapDot::Awake() {
  // Registered in Awake so that the handler is in place when Start calls InitMapPosition.
  OnMessage("OnMapPosChanged", [this](const std::any& arg) {
    const auto* pixel = std::any_cast<MapPixel>(&arg);
    if (!pixel || !panel || !dot) return;
    Vector2 at = panel->PanelPoint(*pixel);
    // The dot is anchored to the top left, where canvas y grows upwards but map rows count down,
    // hence the minus: (50, 30) is placed at (50, -30).
    dot->anchoredPosition = {at.x, -at.y};
    dot->gameObject().SetActive(true);
  });
}

void MapDot::Start() {
  panel = FindObjectOfType<MinimapPanel>();
  auto* marker = GetComponent<TrackMapMarker>();
  if (!panel || !marker) return;
  dot = &panel->AddDot(player);
  // AddDot has just run FindMap, so the panel's map may be set here even before its first
  // LateUpdate.
  if (!marker->map) marker->map = panel->map;
  // Said again for the new dot, even where an earlier one stood.
  marker->prevX = marker->prevY = -1;
  marker->InitMapPosition();
}

void MapDot::OnDestroy() {
  // The dot hangs under the panel rather than the car, so it would outlive the car if left alone.
  if (dot) Destroy(&dot->gameObject());
}

void AddMapDot(GameObject& car, bool player) {
  // MapDot's Start gives up without a marker, so the marker is ensured first; one already present
  // is kept.
  if (!car.GetComponent<TrackMapMarker>()) car.AddComponent<TrackMapMarker>();
  car.AddComponent<MapDot>().player = player;
}
