// Effects taken from the scene's object pool named "Effects".
#pragma once

#include "platform/scene.h"

// An instance of `effect` from the "Effects" pool at `position`, identity rotation.
engine::GameObject* SpawnEffect(const engine::Prefab& effect, engine::Vector3 position);
