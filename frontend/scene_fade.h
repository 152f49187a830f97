// A short fade from black as each new scene comes in. It is only drawn: input reaches the
// new scene from its first frame. Real time drives it, so a paused game (time scale 0)
// still fades in.
#pragma once

#include <string>

namespace frontend {

class SceneFade {
 public:
  static constexpr double kSeconds = 0.3;

  // Called once a frame with the active scene: a change starts the fade. The scene the
  // window opens on shows at once.
  void Update(const std::string& scene, double realTime);
  // How dark the fade is now: 1 black, 0 done.
  float alpha(double realTime) const;

 private:
  std::string scene_;
  bool seen_ = false;
  double start_ = -1e9;
};

}  // namespace frontend
