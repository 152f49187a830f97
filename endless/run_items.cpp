/*
 * Reads the owned items once at the start of a run and keeps them as flags, from which the icons
 * are redrawn after each change.
 */
#include "endless/run_items.h"

#include "endless/gameplay_controller.h"
#include "endless/shell_links.h"

using namespace engine;

void RunItems::StartRun(GameplayController& run) {
  // Read before the booster is added, so BoosterFactor is already right: 6 s times 1.5 makes 9.
  turbo_ = endless_links::OwnsTurbo();
  shieldUp_ = endless_links::OwnsShield();
  if (endless_links::UseNitro()) {
    run.AddBoosterLifeTime(nitroBoosterSeconds);
    nitroRunning_ = true;
  }
  ShowIcons();
}

bool RunItems::AbsorbHit() {
  if (!shieldUp_) return false;
  shieldUp_ = false;
  endless_links::UseShield();
  ShowIcons();
  return true;
}

float RunItems::BoosterFactor() const {
  return turbo_ ? turboBoosterFactor : 1.0f;
}

void RunItems::Update() {
  if (!nitroRunning_) return;
  GameplayController* run = GameplayController::Instance();
  // Any booster still running keeps the nitro icon lit, including time added by pickups.
  if (run && run->IsBoosterActive()) return;
  nitroRunning_ = false;
  ShowIcons();
}

void RunItems::ShowIcons() {
  if (nitroIcon) nitroIcon->SetActive(nitroRunning_);
  if (shieldIcon) shieldIcon->SetActive(shieldUp_);
  if (turboIcon) turboIcon->SetActive(turbo_);
}
