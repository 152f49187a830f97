/*
 * Each time it is enabled, puts the tagged player car at its spot, stops it, takes its controls
 * away and switches on the trophy at the selected tournament's index. The car and the trophy are
 * independent: either can be missing and the other part still runs.
 */
#include "tournament/tournament_win_cutscene.h"

#include "kits/vehicle/car_controller.h"
#include "platform/physics.h"
#include "tournament/tournament_manager.h"

using namespace engine;

namespace {
// Linear drag that holds the car where it is put.
constexpr float kHoldingDrag = 1000;
}  // namespace

void TournamentWinCutscene::Awake() {
  FindPlayer();
}

void TournamentWinCutscene::FindPlayer() {
  if (!player) player = GameObject::FindWithTag("Player");
}

void TournamentWinCutscene::OnEnable() {
  // The race makes its car after this object may have woken.
  FindPlayer();
  if (GameObject* car = player.get()) {
    if (Transform* spot = playerSpawnPoint.get())
      car->transform().SetPositionAndRotation(spot->position(), spot->rotation());
    if (auto* controller = car->GetComponent<vehicle::CarController>())
      controller->canControl = false;
    if (auto* body = car->GetComponent<Rigidbody>()) {
      body->SetVelocity(Vector3::zero());
      body->SetAngularVelocity(Vector3::zero());
      body->drag = kHoldingDrag;
    }
  }
  TournamentManager* manager = TournamentManager::Instance();
  if (!manager) return;
  const int index = manager->SelectedTournamentIndex();
  // A negative index, one past the list or an empty slot shows no trophy.
  if (index >= 0 && index < static_cast<int>(trophies.size()) && trophies[index])
    trophies[index]->SetActive(true);
}
