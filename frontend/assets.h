// Where the game's shipped files are found at run time.
#pragma once

#include <filesystem>
#include <string>

namespace frontend {

// The assets/ folder: $RACER_ASSETS_DIR, else beside or above the executable, else ./assets.
const std::filesystem::path& AssetsDirectory();
// A path "under assets/" as the scene data names it (a leading "assets/" is accepted too).
std::filesystem::path AssetPath(const std::string& relative);
// The font the UI draws text with: $RACER_FONT, else the system's DejaVu Sans.
std::string FontPath(bool bold);

}  // namespace frontend
