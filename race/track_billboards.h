// Advertising boards along a circuit, facing the road. Each shows the game's own poster;
// with an ad server set (AdServerSettings) each also fetches its advert once and shows that.
#pragma once

#include <memory>

#include "platform/scene.h"
#include "platform/texture.h"
#include "track/track_layout.h"

namespace track_billboards {

inline constexpr int kBoards = 4;

// The game's poster: a chequered flag on the night-blue of the menus, with orange stripes.
std::shared_ptr<const engine::Texture2D> Poster();

// Under `root`, evenly along the loop, on the left of the road beyond its barrier.
void Build(engine::GameObject& root, const Orn::Level::TrackLayout& layout);

}  // namespace track_billboards
