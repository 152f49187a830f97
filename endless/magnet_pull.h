// The road's pickups rest out of the frame's Update walk while no magnet is on (their Update
// has nothing to do then); a check before each Update walk wakes them all once one is.
#pragma once

#include <vector>

#include "platform/engine.h"

class Pickups;

class MagnetPull : public engine::Service {
 public:
  explicit MagnetPull(engine::Engine& engine);
  ~MagnetPull() override;
  MagnetPull(const MagnetPull&) = delete;
  MagnetPull& operator=(const MagnetPull&) = delete;

  // From Awake to OnDestroy.
  void Join(Pickups& pickup);
  void Leave(Pickups& pickup);
  // Wakes or rests the pickups as the run's magnet now stands. Called before every Update
  // walk, and by whatever turns a magnet on during one, so that no pickup misses the frame.
  void Refresh();

 private:
  engine::Engine& engine_;
  int system_ = 0;
  std::vector<Pickups*> pickups_;
  bool awake_ = false;
};
