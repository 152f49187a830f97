/*
 * Turns track text into a finished layout in two stages, parsing and then laying, each of which
 * reports failure as an error string in its result. The file loader adds reading from storage, the
 * caller's own check and logging around that.
 */
#include "track/track_file.h"

#include "platform/log.h"
#include "platform/storage.h"

namespace Orn::Level {

TrackLayoutResult LayTrack(std::string_view text, const std::string& source) {
  ParsedTrack parsed = ParseTrackDescription(text, source);
  if (!parsed.track) {
    TrackLayoutResult refused;
    refused.error = parsed.error;
    return refused;
  }
  return TrackLayout::Lay(std::move(*parsed.track));
}

std::optional<TrackLayout> LoadTrackFile(const std::filesystem::path& path,
                                         const TrackCheck& check) {
  const std::string name = path.string();
  std::optional<std::string> text = engine::Storage::ReadFile(path);
  if (!text) {
    engine::Debug::LogError("Track file " + name + " cannot be read");
    return std::nullopt;
  }
  TrackLayoutResult result = LayTrack(*text, name);
  // Runs only when a layout exists, so an empty answer cannot wipe out an earlier error.
  if (result.layout && check) result.error = check(*result.layout);
  if (!result.error.empty()) {
    engine::Debug::LogError("Track file " + name + " refused: " + result.error);
    return std::nullopt;
  }
  return std::move(result.layout);
}

}  // namespace Orn::Level
