#include "frontend/assets.h"

#include <SDL.h>

#include <cstdlib>
#include <vector>

namespace frontend {

namespace fs = std::filesystem;

const fs::path& AssetsDirectory() {
  static const fs::path dir = [] {
    if (const char* env = std::getenv("RACER_ASSETS_DIR"); env && *env) return fs::path(env);
    std::vector<fs::path> candidates;
    if (char* base = SDL_GetBasePath()) {
      fs::path exe(base);
      SDL_free(base);
      candidates = {exe / "assets", exe / ".." / "assets", exe / ".." / ".." / "assets",
                    exe / ".." / "share" / "racer" / "assets"};
    }
    candidates.push_back(fs::current_path() / "assets");
    for (const auto& c : candidates) {
      std::error_code ec;
      if (fs::is_directory(c, ec)) return fs::weakly_canonical(c, ec);
    }
    return fs::path("assets");
  }();
  return dir;
}

fs::path AssetPath(const std::string& relative) {
  std::string r = relative;
  if (r.rfind("assets/", 0) == 0) r = r.substr(7);
  return AssetsDirectory() / r;
}

std::string FontPath(bool bold) {
  if (const char* env = std::getenv("RACER_FONT"); env && *env) return env;
  fs::path shipped =
      AssetsDirectory() / "fonts" / (bold ? "DejaVuSans-Bold.ttf" : "DejaVuSans.ttf");
  std::error_code ec;
  if (fs::exists(shipped, ec)) return shipped.string();
  // fonts-dejavu-core is one of the game's install dependencies.
  return std::string("/usr/share/fonts/truetype/dejavu/") +
         (bold ? "DejaVuSans-Bold.ttf" : "DejaVuSans.ttf");
}

}  // namespace frontend
