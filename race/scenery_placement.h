// Where a track's scenery stands: its rules walked along the loop on their sides, its
// landmarks where the file puts them, each kept clear of the road, its barriers and the
// scenery already placed. Pure data; the same track always gets the same placements.
#pragma once

#include <string>
#include <vector>

#include "race/scenery_models.h"
#include "track/track_layout.h"

namespace track_scenery {

struct PlacedScenery {
  std::string kind;
  SceneryPlacement at;
  float footprint = 0;  // metres around `at.position` it covers
};

// How far beyond the barriers' backs scenery keeps clear, metres.
inline constexpr float kClearance = 1.5f;

std::vector<PlacedScenery> PlaceScenery(const Orn::Level::TrackLayout& layout);

}  // namespace track_scenery
