// The store's items in an endless run. A nitro pack starts the run with a booster (one of
// the pack's charges per run), a shield takes the run's first hit (and is used up by it),
// turbo, kept for good, makes every booster last longer. The head-up display shows what the
// run carries.
#pragma once

#include "platform/scene.h"

class GameplayController;

class RunItems : public engine::Behaviour {
 public:
  float nitroBoosterSeconds = 6;    // the booster a nitro start gives, before turbo
  float turboBoosterFactor = 1.5f;  // how much longer every booster lasts with turbo
  engine::Ref<engine::GameObject> nitroIcon, shieldIcon, turboIcon;

  // At the start of a run (the car exists): uses a nitro charge, raises an owned shield.
  void StartRun(GameplayController& run);
  // True when the shield took this hit; it is then used up, and the next hit counts.
  bool AbsorbHit();
  // What a booster's length is multiplied by.
  float BoosterFactor() const;
  bool shieldUp() const { return shieldUp_; }

  void Update() override;

 private:
  void ShowIcons();
  bool nitroRunning_ = false;
  bool shieldUp_ = false;
  bool turbo_ = false;
};
