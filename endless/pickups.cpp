/*
 * Takes a pickup through its cycle: waiting, perhaps flying to the car, being consumed on contact
 * and perhaps coming back. Awake joins MagnetPull, which rests Update until a magnet is on; Update
 * then starts MoveTowardsTarget once the car is in range. OnTriggerEnter pays the controller by
 * type and hides the object instead of destroying it, so that Respawn can restore it.
 */
#include "endless/pickups.h"

#include <algorithm>

#include "endless/effects.h"
#include "endless/gameplay_controller.h"
#include "endless/magnet_pull.h"
#include "endless/player_control.h"
#include "endless/shell_links.h"
#include "platform/engine.h"
#include "platform/physics.h"
#include "platform/render.h"
#include "platform/time.h"

using namespace engine;

void Pickups::Awake() {
  OnMessage("Respawn", [this] { Respawn(); });
  GameObject& holder = GameObject::Create(name() + "_audioSource");
  AudioSource& source = holder.AddComponent<AudioSource>();
  source.volume = 0.5f;
  source.clip = clip;
  source.pitch = pitch;
  source.playOnAwake = false;
  audioPlayer = &source;
  // The magnet's pull detaches the pickup from its parent, so Respawn needs both of these to put
  // it back.
  parent = transform().parent();
  initialLocalPos = transform().localPosition();
  engine::Engine::Current().GetService<MagnetPull>().Join(*this);
}

void Pickups::OnDestroy() {
  // MagnetPull keeps plain pointers, so a destroyed pickup has to come off its list.
  if (auto* pull = engine::Engine::Current().FindService<MagnetPull>()) pull->Leave(*this);
}

void Pickups::Start() {
  if (!attractableWithMagnet) return;
  if (GameObject* car = GameObject::FindWithTag("Player"))
    player = car->GetComponent<PlayerControl>();
}

void Pickups::Update() {
  if (consumed || !attractableWithMagnet || isMoving) return;
  GameplayController* controller = GameplayController::Instance();
  if (!controller || !controller->IsMagnetActive() || !player) return;
  if (Vector3::Distance(transform().position(), player->transform().position()) <=
      attractableRadius)
    StartCoroutine(MoveTowardsTarget());
}

Routine Pickups::MoveTowardsTarget() {
  isMoving = true;
  transform().SetParent(nullptr, true);
  // Past this pull one frame's step (at 60 a second) reaches the car at any speed above
  // 0.1 km/h; growing it
  // further would only reach infinity (and, times a paused frame's zero, NaN).
  constexpr float kMaxPull = 1000.0f;
  // Grows to 0.1, 1, 10, 100 and then 1000 over five frames spent behind the car.
  float k = 0.01f;
  while (isMoving && player) {
    Vector3 target = player->transform().position();
    Vector3 here = transform().position();
    // isMoving stays true after this exit, so Update starts no second pull; contact or Respawn
    // clears it.
    if (Vector3::Distance(here, target) <= 0.1f) break;
    // Fallen behind the car: speed up tenfold on every such frame until caught.
    if (here.z < target.z) k = std::min(k * 10, kMaxPull);
    // The share of the remaining gap covered this frame: 0.02 s at speed 20 with k at 0.01 gives
    // 0.0144.
    float t = Time::deltaTime() * player->currentSpeed * 3.6f * k;
    transform().SetPosition(Vector3::Lerp(here, target, t));
    co_await NextFrame();
  }
}

void Pickups::Show(bool visible) {
  for (auto* renderer : gameObject().GetComponentsInChildren<MeshRenderer>(true))
    renderer->SetEnabled(visible);
  for (auto* collider : gameObject().GetComponentsInChildren<Collider>(true))
    collider->SetEnabled(visible);
}

void Pickups::OnTriggerEnter(Collider& other) {
  // The tag is read from the root because the collider may belong to a child part of the car.
  if (!other.transform().root().gameObject().CompareTag("Player")) return;
  GameplayController* controller = GameplayController::Instance();
  // Once the run is over nothing more is earned: the coins shown are the coins paid.
  if (controller && controller->currentGameState == GameState::END) return;
  consumed = true;
  if (attractableWithMagnet) {
    // Ends a pull in progress, which would otherwise go on moving a consumed pickup.
    isMoving = false;
    StopAllCoroutines();
  }
  if (controller) {
    switch (pickupType) {
      case PickupType::Coin: {
        int coins = static_cast<int>(pickupValue);
        endless_links::AddRecordCoins(coins);
        controller->UpdateCoins(coins);
        break;
      }
      case PickupType::BOLT:
        // The third bolt turns into booster time and the count starts again from zero.
        if (++controller->boltsCollected == 3) {
          controller->AddBoosterLifeTime(pickupValue);
          controller->boltsCollected = 0;
        }
        break;
      case PickupType::MAGNET:
        controller->AddMagnetLifeTime(pickupValue);
        break;
      case PickupType::Health:
        controller->AddHealthCount(pickupValue);
        break;
    }
  }
  if (pickupEffect) SpawnEffect(pickupEffect, transform().position() + effectSpawnOffset);
  if (destroyUponUse) {
    Show(false);
    if (respawn) Invoke("Respawn", respawnAfter);
  }
  if (audioPlayer) audioPlayer->Play();
}

void Pickups::Respawn() {
  consumed = false;
  isMoving = false;
  Show(true);
  // The parent goes back first, since the local position is measured from it.
  transform().SetParent(parent.get(), false);
  transform().SetLocalPosition(initialLocalPos);
  StopAllCoroutines();
}
