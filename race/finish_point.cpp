/*
 * Latches on the first collider whose root object is tagged Player, then calls TaskComplete.
 */
#include "race/finish_point.h"

#include "platform/physics.h"
#include "shell/game_manager.h"

void FinishPoint::OnTriggerEnter(engine::Collider& other) {
  if (reported_ || !other.transform().root().gameObject().CompareTag("Player")) return;
  reported_ = true;
  GameManager::Instance().TaskComplete();
}
