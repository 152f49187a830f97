/*
 * Switches the joined pickups between resting and updating when the controller's magnet goes on or
 * off, and returns at once while that state is unchanged.
 */
#include "endless/magnet_pull.h"

#include <algorithm>

#include "endless/gameplay_controller.h"
#include "endless/pickups.h"

MagnetPull::MagnetPull(engine::Engine& engine) : engine_(engine) {
  system_ = engine_.AddSystem(engine::SystemPhase::BeforeUpdate, [this] { Refresh(); });
}

MagnetPull::~MagnetPull() {
  engine_.RemoveSystem(system_);
}

void MagnetPull::Join(Pickups& pickup) {
  pickups_.push_back(&pickup);
  // A pickup that joins while a magnet is on must start awake, as Refresh acts only on the next
  // change.
  pickup.RestWhileNoMagnet(!awake_);
}

void MagnetPull::Leave(Pickups& pickup) {
  std::erase(pickups_, &pickup);
}

void MagnetPull::Refresh() {
  GameplayController* controller = GameplayController::Instance();
  bool on = controller && controller->IsMagnetActive();
  if (on == awake_) return;
  awake_ = on;
  for (Pickups* p : pickups_) p->RestWhileNoMagnet(!on);
}
