// Where the game's shipped files (the assets/ folder) are found at run time, with or
// without a window.
#pragma once

#include <filesystem>
#include <string>

namespace engine::AssetFiles {

// $RACER_ASSETS_DIR, else an assets/ folder beside or above the executable, else ./assets.
const std::filesystem::path& Directory();
// A path "under assets/" as scene data names it (a leading "assets/" is accepted too).
std::filesystem::path Path(const std::string& relative);

}  // namespace engine::AssetFiles
