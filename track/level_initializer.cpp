/*
 * Starts the LevelRoot on its own object; without one, nothing happens.
 */
#include "track/level_initializer.h"

#include "track/level_root.h"

namespace Orn::Level {

void LevelInitializer::Awake() {
  if (auto* root = GetComponent<LevelRoot>()) root->Initialize();
}

}  // namespace Orn::Level
