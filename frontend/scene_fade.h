// A short fade from black as each new scene comes in, a restarted one too. It is only
// drawn: input reaches the new scene from its first frame. Real time drives it, so a
// paused game (time scale 0) still fades in.
#pragma once

namespace frontend {

class SceneFade {
 public:
  static constexpr double kSeconds = 0.3;

  // A scene was loaded at `realTime`. The first one, the scene the window opens on, shows
  // at once.
  void SceneLoaded(double realTime);
  // How dark the fade is at `realTime`: 1 black, 0 done.
  float alpha(double realTime) const;

 private:
  bool first_ = true;
  double start_ = -1e9;
};

}  // namespace frontend
