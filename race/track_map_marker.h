// Turns its object's world position into a pixel on a track map and tells the object's other
// behaviours each time that pixel changes ("OnMapPosChanged", a MapPixel).
#pragma once

#include <utility>

#include "platform/scene.h"
#include "race/track_map.h"

using MapPixel = std::pair<int, int>;  // x from the left, y from the top

class TrackMapMarker : public engine::Behaviour {
 public:
  engine::Ref<TrackMap> map;
  int prevX = -1, prevY = -1;

  // The conversion now, as every frame does after the updates.
  void InitMapPosition();
  void LateUpdate() override;
};
