/*
 * Drives the player's car. Update takes the lane commands, chooses the top speed and sets the
 * engine's pitch each frame; FixedUpdate brings currentSpeed towards that top speed and pushes the
 * car forwards and towards LaneManager's current lane. OnCollisionEnter handles crashes with
 * traffic: without a booster the controller is told of a hit and PushAside may follow, while with
 * one the other car is thrown and the player's lane and speed stay as they are.
 */
#include "endless/player_control.h"

#include "endless/gameplay_controller.h"
#include "endless/input_manager.h"
#include "endless/player_follow_camera.h"
#include "endless/player_fx.h"
#include "endless/traffic_car.h"
#include "platform/engine.h"
#include "platform/input.h"
#include "platform/physics.h"
#include "platform/random.h"
#include "platform/time.h"

using namespace engine;
using EndlessMode::CollisionDirection;

// Gives the sideways velocity change for one physics step. Beyond laneDelta the car gets sideAcc,
// between laneDelta2 and laneDelta it gets sideAcc2, and closer than that only grip acts. With
// limits of 1 and 0.1, a dx of 0.5 uses sideAcc2. laneDelta2 has to be the smaller limit, or the
// inner band is never reached.
float LaneKeepingVelocityChange(float dx, float velocityX, float dt, float sideAcc, float sideAcc2,
                                float grip, float laneDelta, float laneDelta2) {
  float change = 0;
  if (dx > laneDelta)
    change = dt * sideAcc;
  else if (dx < -laneDelta)
    change = -dt * sideAcc;
  else if (dx > laneDelta2)
    change = dt * sideAcc2;
  else if (dx < -laneDelta2)
    change = -dt * sideAcc2;
  // Grip works against the present sideways speed in every band, which damps the swing across the
  // lane: 3 m/s with a grip of 5 loses 0.3 in a 0.02 s step.
  return change - dt * (velocityX * grip);
}

void PlayerControl::Awake() {
  engineSfx = GetComponent<AudioSource>();
  GameObject& holder = GameObject::Create(name() + "_SfxPlayer");
  holder.transform().SetParent(&transform(), false);
  AudioSource& source = holder.AddComponent<AudioSource>();
  source.playOnAwake = false;
  sfxPlayer = &source;
  this_rb = GetComponent<Rigidbody>();
  playerFx = GetComponent<PlayerFx>();
  // Update overwrites topSpeed on every frame of a run, so the plain value is kept here for when
  // no booster is on.
  initialTopSpeed = topSpeed;
}

void PlayerControl::Start() {
  playerCam = FindObjectOfType<PlayerFollowCamera>();
}

void PlayerControl::PlaySFX(const AudioClipRef& clip) {
  if (!sfxPlayer || !clip) return;
  // FinishRun mutes the audio sources before it asks for the failure sound, so this one has to be
  // opened again.
  sfxPlayer->mute = false;
  sfxPlayer->PlayOneShot(clip);
}

void PlayerControl::Update() {
  GameplayController* controller = GameplayController::Instance();
  float dt = Time::deltaTime();
  if (!controller || controller->currentGameState == GameState::END) {
    if (engineSfx && engineSfx->isPlaying()) engineSfx->Stop();
    if (currentSpeed > 0) currentSpeed -= deceleration * dt;
    return;
  }
  topSpeed = controller->IsBoosterActive() ? topSpeedDuringBoost : initialTopSpeed;
  // The second test avoids dividing by zero. At half the boosted top speed the pitch lies midway
  // between idle and top.
  if (engineSfx && topSpeedDuringBoost > 0)
    engineSfx->pitch =
        Mathf::Lerp(idleEnginePitch, topEnginePitch, currentSpeed / topSpeedDuringBoost);
  InputManager* input = InputManager::Instance();
  LaneManager* lanes = LaneManager::Instance();
  if (input && lanes) {
    if (input->Left()) {
      // The index is read before the switch: in the edge lane the car has nowhere to go, so no
      // skid is heard.
      if (lanes->CurrentLaneIndex() > 0 && sfxPlayer) sfxPlayer->PlayOneShot(skidSound);
      laneToGoIn = lanes->SwitchToLeftLane();
      laneSwitching = LaneSwitching::LEFT;
    } else if (input->Right()) {
      if (lanes->CurrentLaneIndex() < lanes->laneCount() - 1 && sfxPlayer)
        sfxPlayer->PlayOneShot(skidSound);
      laneToGoIn = lanes->SwitchToRightLane();
      laneSwitching = LaneSwitching::RIGHT;
    }
  }
  if (avoidFrequentCollisionTime > 0) avoidFrequentCollisionTime -= dt;
}

void PlayerControl::TurnWheels(float dt) {
  for (auto& wheel : wheels)
    if (wheel) wheel->Rotate(Vector3::right(), currentSpeed * dt * 50, Space::Self);
  if (wheels.size() < 2 || !wheels[0] || !wheels[1]) return;
  // The front pair aims at twice the car's own yaw. At a step of 0.02 s the blend factor is 1 and
  // they get there at once; a shorter step eases them in.
  float yaw = Mathf::Lerp(wheels[0]->eulerAngles().y, 2 * transform().eulerAngles().y, dt * 50);
  for (int i = 0; i < 2; ++i)
    wheels[i]->SetRotation(Quaternion::Euler(wheels[i]->eulerAngles().x, yaw, 0));
}

void PlayerControl::FixedUpdate() {
  float dt = Time::fixedDeltaTime();
  // Turning the wheels is for show, so it is skipped when nothing is drawn; the movement below has
  // to run either way.
  if (Engine::Current().drawing()) TurnWheels(dt);
  // When a booster ends, topSpeed drops at once but the speed comes down by deceleration, step by
  // step.
  if (currentSpeed < topSpeed)
    currentSpeed += dt * acceleration;
  else if (currentSpeed > topSpeed)
    currentSpeed -= dt * deceleration;
  if (!this_rb) return;

  Vector3 velocity = this_rb->velocity();
  LaneManager* lanes = LaneManager::Instance();
  Transform* lane = lanes ? lanes->CurrentLane() : nullptr;
  // With no lane the offset is 0, so only grip acts sideways.
  float dx = lane ? lane->position().x - this_rb->position().x : 0;
  Vector3 change;
  change.x = LaneKeepingVelocityChange(dx, velocity.x, dt, sideAcc, sideAcc2, grip);
  // The ceiling is in km/h; currentSpeed itself serves as the forward acceleration.
  if (velocity.z < topSpeed * (1 / 3.6f)) change.z = dt * currentSpeed * forwardDirectionOnLane;
  // VelocityChange ignores mass, and dt is already multiplied in. The forward part is left out at
  // the ceiling: a topSpeed of 180 is 50 m/s.
  this_rb->AddForce(change, ForceMode::VelocityChange);
  this_rb->MoveRotation(heading_.Toward(velocity.x * rotCoeff, forwardDirectionOnLane));
}

void PlayerControl::OnCollisionEnter(const Collision& collision) {
  GameplayController* controller = GameplayController::Instance();
  if (!controller || controller->currentGameState == GameState::END || !collision.collider) return;
  if (!collision.collider->transform().root().gameObject().CompareTag("Traffic")) return;

  // Read once, before the hit is counted, so both halves of the method take the same side.
  bool booster = controller->IsBoosterActive();
  if (!booster) {
    if (sfxPlayer) sfxPlayer->PlayOneShot(boosterHitSfx);
    controller->ConsumeHit();
    if (playerCam) playerCam->ShakeOneTime();
    Handheld::Vibrate();
  } else if (!hitSfx.empty() && sfxPlayer) {
    sfxPlayer->PlayOneShot(hitSfx[Random::Range(0, static_cast<int>(hitSfx.size()))]);
  }

  auto* traffic = collision.collider->GetComponentInParent<Zt_TrafficCar>();
  if (booster) {
    if (playerFx && !collision.contacts.empty())
      playerFx->SpawnExplosionEffect(collision.contacts[0].point);
    if (traffic)
      traffic->OnCollisionWithPlayer(collision, trafficHitForce, CollisionDirection::BACK,
                                     CollisionDirection::RIGHT);
    return;
  }
  // For 0.2 s after a push, further contacts do not push again, so one crash cannot throw the car
  // across several lanes. Update counts the time down.
  if (avoidFrequentCollisionTime > 0) return;
  avoidFrequentCollisionTime = 0.2f;
  PushAside(collision, traffic);
}

void PlayerControl::PushAside(const Collision& collision, Zt_TrafficCar* traffic) {
  if (collision.contacts.empty()) return;
  CollisionDirection dir =
      EndlessMode::Helper::FindCollisionDirection(collision.contacts[0].normal);
  LaneManager* lanes = LaneManager::Instance();
  CollisionDirection backForce = CollisionDirection::NONE;
  switch (dir) {
    case CollisionDirection::BACK: {
      // Running into traffic this way costs two thirds of the speed: 90 becomes 30.
      currentSpeed /= 3;
      if (!lanes) break;
      int last = lanes->laneCount() - 1;
      bool goRight;
      // The edge lanes pair the push with the traffic's side force the other way round
      // from the middle lanes.
      if (lanes->CurrentLaneIndex() == last) {
        // The edge lanes leave one way to go; only a middle lane draws at random.
        goRight = false;
        backForce = CollisionDirection::LEFT;
      } else if (lanes->CurrentLaneIndex() == 0) {
        goRight = true;
        backForce = CollisionDirection::RIGHT;
      } else {
        // The upper bound is excluded, so 0 to 50 out of 0 to 99 sends the car right 51 times in
        // 100.
        goRight = Random::Range(0, 100) < 51;
        backForce = goRight ? CollisionDirection::LEFT : CollisionDirection::RIGHT;
      }
      if (goRight) {
        laneToGoIn = lanes->SwitchToRightLane();
        laneSwitching = LaneSwitching::RIGHT;
      } else {
        laneToGoIn = lanes->SwitchToLeftLane();
        laneSwitching = LaneSwitching::LEFT;
      }
      break;
    }
    // A side contact leaves the player's own lane and speed alone and passes the same side on to
    // the traffic car.
    case CollisionDirection::RIGHT:
      backForce = CollisionDirection::RIGHT;
      break;
    case CollisionDirection::LEFT:
      backForce = CollisionDirection::LEFT;
      break;
    default:
      // Other directions push nobody, and the traffic car is not told.
      return;
  }
  if (traffic) traffic->OnCollisionWithPlayer(collision, trafficHitForce, dir, backForce);
}
