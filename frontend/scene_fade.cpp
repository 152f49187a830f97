#include "frontend/scene_fade.h"

#include <algorithm>

namespace frontend {

void SceneFade::Update(const std::string& scene, double realTime) {
  if (scene.empty() || (seen_ && scene == scene_)) return;
  if (seen_) start_ = realTime;
  seen_ = true;
  scene_ = scene;
}

float SceneFade::alpha(double realTime) const {
  double t = (realTime - start_) / kSeconds;
  if (t >= 1 || t < 0) return 0;
  // Eased out: most of the picture is back within the first half.
  double left = 1 - t;
  return static_cast<float>(std::clamp(left * left, 0.0, 1.0));
}

}  // namespace frontend
