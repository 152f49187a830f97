// Initialises the level root on its object once every level object of the level exists:
// added last to the root of a level built in one go, and active, its Awake comes after
// theirs (a level built inactive wakes its root before its children, too early).
#pragma once

#include "platform/scene.h"

namespace Orn::Level {

class LevelInitializer : public engine::Behaviour {
 public:
  void Awake() override;
};

}  // namespace Orn::Level
