#include "endless/checkpoint.h"

#include "endless/gameplay_controller.h"
#include "platform/physics.h"

engine::Event<> Checkpoint::OnCheckpointPicked;

void Checkpoint::OnTriggerEnter(engine::Collider& other) {
  if (!other.transform().root().gameObject().CompareTag("Player")) return;
  GameplayController* controller = GameplayController::Instance();
  // A car still rolling after the end of the run earns no more time.
  if (controller && controller->currentGameState == GameState::END) return;
  if (controller) controller->AddGameplayTime(timeToAddInSeconds);
  // Not disarmed: each further entry before the gate is gone counts again.
  OnCheckpointPicked.Raise();
  engine::Destroy(gameObject(), destroyAfterSeconds);
  if (sfxPlayer) sfxPlayer->Play();
}
