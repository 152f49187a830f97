// Initialises the level root on its object once every level object of the level exists:
// added last to the root of a level built in one go, its Awake comes after theirs.
#pragma once

#include "platform/scene.h"

namespace Orn::Level {

class LevelInitializer : public engine::Behaviour {
 public:
  void Awake() override;
};

}  // namespace Orn::Level
