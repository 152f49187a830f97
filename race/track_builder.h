// Turns a laid-out track into scene objects: road, paint and kerbs, barriers with colliders,
// the ground, scenery, sky, fog and sun, the framework's tokens and checklines, and the
// TrackData containers the race set-up hands to the racing kit.
//
// Under the track's root (every position local to it):
//   Road, Barriers, Ground, Scenery    what is drawn, with the barriers' and ground's colliders
//   Tokens                             one Token per piece, linked in driving order
//   Checklines                         the start line first, then one per sector
//   Sun                                the directional light the render settings point at
//   SpawnPoints, TriggerPoints,        the TrackData containers, stored inactive: the race
//   CheckPoints, TrackPath             set-up activates them
//   MiniMapPose                        looking straight down over the whole track
// and on the root itself TrackData, the level root, the tokens and checklines managers.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "platform/scene.h"
#include "race/track_data.h"
#include "track/track_layout.h"

namespace track_builder {

// The track numbers of the car menu: 1 city, 2 desert, 3 snow, 4 coast.
inline constexpr int kTrackCount = 4;

// Layers of what the builder makes: triggers are on "Ignore Raycast" so that wheel rays and
// other default queries pass through them.
inline constexpr int kTriggerLayer = 2;

// assets/tracks/trackN.json.
std::filesystem::path TrackFile(int trackNumber);
// A track file read, laid out and checked, also for scenery this builder can make; an error
// naming the file is logged when it is refused.
std::optional<Orn::Level::TrackLayout> LoadTrack(const std::filesystem::path& file);
// Why the builder cannot build this layout (an unknown scenery kind), or empty.
std::string CheckBuildable(const Orn::Level::TrackLayout& layout);

// Builds the track under `root` (at its pose) and sets the scene's render settings from it;
// the level root is initialised once the objects wake up. Returns the root's TrackData.
TrackData& Build(engine::GameObject& root, const Orn::Level::TrackLayout& layout);

// A template of track `trackNumber`: a number outside 1..kTrackCount, or a file that is
// refused, builds track 1 instead (the error says why). A refused track 1 leaves an empty
// root with an empty TrackData.
engine::Prefab TrackPrefab(int trackNumber);

}  // namespace track_builder
