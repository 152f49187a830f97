/*
 * Resolves asset paths through the platform layer and picks the UI font, trying the environment
 * variable, then the shipped file, then the system copy.
 */
#include "frontend/assets.h"

#include <cstdlib>

#include "platform/asset_files.h"

namespace frontend {

namespace fs = std::filesystem;

const fs::path& AssetsDirectory() { return engine::AssetFiles::Directory(); }

fs::path AssetPath(const std::string& relative) { return engine::AssetFiles::Path(relative); }

std::string FontPath(bool bold) {
  // An empty variable counts as unset.
  if (const char* env = std::getenv("RACER_FONT"); env && *env) return env;
  fs::path shipped =
      AssetsDirectory() / "fonts" / (bold ? "DejaVuSans-Bold.ttf" : "DejaVuSans.ttf");
  // With an error code, a failed check reads as absent instead of throwing.
  std::error_code ec;
  if (fs::exists(shipped, ec)) return shipped.string();
  // fonts-dejavu-core is one of the game's install dependencies.
  return std::string("/usr/share/fonts/truetype/dejavu/") +
         (bold ? "DejaVuSans-Bold.ttf" : "DejaVuSans.ttf");
}

}  // namespace frontend
