/*
 * Finds the assets folder once, on the first call, and resolves names against it from then on.
 * Later changes to the environment or the working directory have no effect on the result.
 */
#include "platform/asset_files.h"

#include <cstdlib>
#include <vector>

namespace engine::AssetFiles {

namespace fs = std::filesystem;

const fs::path& Directory() {
  static const fs::path dir = [] {
    // A non-empty override wins without a check that the folder exists.
    if (const char* env = std::getenv("RACER_ASSETS_DIR"); env && *env) return fs::path(env);
    std::vector<fs::path> candidates;
    std::error_code ec;
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (!ec) {
      fs::path base = exe.parent_path();
      candidates = {base / "assets", base / ".." / "assets", base / ".." / ".." / "assets",
                    base / ".." / "share" / "racer" / "assets"};
    }
    candidates.push_back(fs::current_path(ec) / "assets");
    for (const auto& c : candidates)
      if (fs::is_directory(c, ec)) return fs::weakly_canonical(c, ec);
    return fs::path("assets");
  }();
  return dir;
}

fs::path Path(const std::string& relative) {
  std::string r = relative;
  // Both "assets/a.png" and "a.png" give the same path.
  if (r.rfind("assets/", 0) == 0) r = r.substr(7);
  return Directory() / r;
}

}  // namespace engine::AssetFiles
