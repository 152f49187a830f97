#include "frontend/draw_detail.h"

#include <algorithm>

namespace frontend {

namespace {

// LOW and MEDIUM keep 60 frames a second on a software renderer at 1280x720: the small
// things far off go first, then the far things.
constexpr DrawDetail kLevels[] = {
    {260, 0.010f, false, 0, 0},
    {480, 0.005f, false, 0, 0},
    {1e9f, 0.0012f, true, 1024, 40},
};

}  // namespace

const DrawDetail& DrawDetailFor(int level) {
  return kLevels[std::clamp(level, 0, 2)];
}

}  // namespace frontend
