// Reading a track file: parsed, laid out and checked, or refused with an error naming it.
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "track/track_layout.h"

namespace Orn::Level {

// The whole way from a file's text to a checked layout; `error` says why it was refused.
TrackLayoutResult LayTrack(std::string_view text, const std::string& source);

// What the caller checks on top: empty when the layout is fine, else why it is refused.
using TrackCheck = std::function<std::string(const TrackLayout&)>;

// Logs "Track file <path> refused: <why>" (or "... cannot be read") as an error and gives
// none when the file does not make a track; the caller falls back to another.
std::optional<TrackLayout> LoadTrackFile(const std::filesystem::path& path,
                                         const TrackCheck& check = {});

}  // namespace Orn::Level
