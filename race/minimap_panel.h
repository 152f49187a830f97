// The race display's minimap: the track's map picture, over the minimap camera's live view
// of the same ground, with a dot per racer. Each racer's car carries a TrackMapMarker and a
// MapDot, which moves its dot on "OnMapPosChanged"; the player's dot is a larger diamond in
// another colour, the others round.
#pragma once

#include "platform/render.h"
#include "platform/scene.h"
#include "platform/ui_widgets.h"
#include "race/track_map.h"
#include "race/track_map_marker.h"

class MinimapPanel : public engine::Behaviour {
 public:
  engine::Ref<engine::Camera> view;    // drawn under the picture, over the same ground
  engine::Ref<engine::Image> picture;  // the map picture, filling this object's rect
  engine::Ref<TrackMap> map;           // found once the track is laid
  engine::Color rivalColor{0.95f, 0.2f, 0.15f, 1};
  engine::Color playerColor{1.0f, 0.85f, 0.1f, 1};
  static constexpr float kRivalDot = 14, kPlayerDot = 24;  // canvas units across

  // A dot for a racer, on top of the picture (the player's above every other).
  engine::RectTransform& AddDot(bool player);
  // Where map pixel (x, y) lies in this panel, from its top left.
  engine::Vector2 PanelPoint(MapPixel pixel) const;

  void Awake() override;
  void LateUpdate() override;
  void OnDisable() override;

 private:
  void FindMap();
  engine::SpriteRef rivalSprite_, playerSprite_;
  engine::Ref<engine::Transform> rivals_, players_;
};

class MapDot : public engine::Behaviour {
 public:
  bool player = false;
  engine::Ref<MinimapPanel> panel;  // found at start
  engine::Ref<engine::RectTransform> dot;

  void Awake() override;
  void Start() override;
  void OnDestroy() override;
};

// Gives a racer's car its marker and dot.
void AddMapDot(engine::GameObject& car, bool player);
