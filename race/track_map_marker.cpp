#include "race/track_map_marker.h"

#include <cmath>
#include <limits>

using engine::Mathf::Clamp01;

void TrackMapMarker::LateUpdate() {
  InitMapPosition();
}

void TrackMapMarker::InitMapPosition() {
  if (!map) return;
  const engine::Vector3 size = map->bounds.size();
  constexpr float kTiny = std::numeric_limits<float>::denorm_min();
  if (size.x < kTiny || size.z < kTiny) return;
  // A map with no pixels has no aspect to keep (and nothing to point at).
  if (map->imageWidth <= 0 || map->imageHeight <= 0) return;
  // In floating point: whole numbers would make every map that is not square 0 or 1 wide.
  const float a = static_cast<float>(map->imageHeight) / static_cast<float>(map->imageWidth);
  const float m = std::max(size.x * a, size.z);
  const engine::Vector3 p = transform().position() - map->bounds.center;
  const int x = engine::Mathf::RoundToInt(Clamp01(a * p.x / m + 0.5f) * map->imageWidth);
  const int y = engine::Mathf::RoundToInt((1 - Clamp01(p.z / m + 0.5f)) * map->imageHeight);
  if (x == prevX && y == prevY) return;
  prevX = x;
  prevY = y;
  SendMessage("OnMapPosChanged", MapPixel{x, y}, engine::SendMessageOptions::DontRequireReceiver);
}
