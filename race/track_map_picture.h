// A circuit's map picture, drawn from its layout when the track is built: the road as a pale
// band with a dark edge on a clear ground, the start line across it.
#pragma once

#include <memory>

#include "platform/bounds.h"
#include "platform/scene.h"
#include "platform/texture.h"
#include "race/track_map.h"
#include "track/track_layout.h"

namespace track_map {

inline constexpr int kPictureSize = 256;

// The picture of `layout` over the square `area` (x and z), `size` pixels a side; +z at the
// top, as the map's markers count.
std::shared_ptr<engine::Texture2D> DrawPicture(const Orn::Level::TrackLayout& layout,
                                               const engine::Bounds& area, int size = kPictureSize);

// A TrackMap on `root` covering `area`, with its picture.
TrackMap& AddTrackMap(engine::GameObject& root, const Orn::Level::TrackLayout& layout,
                      const engine::Bounds& area);

}  // namespace track_map
