#include "frontend/scene_fade.h"

#include <algorithm>

namespace frontend {

void SceneFade::SceneLoaded(double realTime) {
  if (!first_) start_ = realTime;
  first_ = false;
}

float SceneFade::alpha(double realTime) const {
  double t = (realTime - start_) / kSeconds;
  if (t >= 1 || t < 0) return 0;
  // Eased out: most of the picture is back within the first half.
  double left = 1 - t;
  return static_cast<float>(std::clamp(left * left, 0.0, 1.0));
}

}  // namespace frontend
