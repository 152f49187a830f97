// The picture of a track used as a minimap and the world area it covers.
#pragma once

#include <memory>

#include "platform/bounds.h"
#include "platform/scene.h"
#include "platform/texture.h"

struct MapPadding {
  int left = 0, right = 0, top = 0, bottom = 0;  // pixels of frame round the picture
};

class TrackMap : public engine::Behaviour {
 public:
  MapPadding padding;
  engine::Bounds bounds;  // world box the picture covers (x and z)
  std::shared_ptr<const engine::Texture2D> image;
  int imageWidth = 0, imageHeight = 0;  // pixels, for the conversion
};
