/*
 * Keeps the pool's name and the identity rotation in one place for callers.
 */
#include "endless/effects.h"

#include "platform/object_pool.h"

engine::GameObject* SpawnEffect(const engine::Prefab& effect, engine::Vector3 position) {
  return engine::ObjectPool::Get("Effects").Spawn(effect, position, engine::Quaternion::identity());
}
