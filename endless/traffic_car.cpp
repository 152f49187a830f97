/*
 * Drives one traffic car by small velocity changes: FixedUpdate pulls it towards the lane in
 * currentLine and pushes it forward as hard as the gap in distance allows. The sensor built in
 * Awake supplies that gap. Lane changes and side hits just alter currentLine and leave the moving
 * to FixedUpdate. A smashed car has destroyed set, which halts its driving until ResetDestroyed
 * clears it and OnReAligned restores the car's state. Timed calls go by message name, so the names
 * registered in Awake must match those given to Invoke and InvokeRepeating.
 */
#include "endless/traffic_car.h"

#include <cmath>

#include "endless/gameplay_controller.h"
#include "endless/player_control.h"
#include "endless/traffic_pooling.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/physics.h"
#include "platform/random.h"
#include "platform/time.h"

using namespace engine;
using EndlessMode::CollisionDirection;

// The value 50 that distance is reset to gives (50 - 10) / 50 = 0.8, so a car that has measured no
// gap gets 80% of maximumSpeed.
float TrafficDesiredSpeed(float maximumSpeed, float distance) {
  return maximumSpeed * Mathf::Clamp((distance - 10) / 50, 0.0f, 1.0f);
}

namespace {

void SetLayerRecursively(GameObject& go, int layer) {
  go.layer = layer;
  for (Transform* child : go.transform().children())
    SetLayerRecursively(child->gameObject(), layer);
}

// Counts the shifts until one bit is left: 1 << 8 is 256, which takes eight halvings to reach 1,
// so the layer is 8. With several bits set the highest wins, and 0 gives layer 0.
int LayerOfMask(int mask) {
  int layer = 0;
  while (mask > 1) {
    mask >>= 1;
    ++layer;
  }
  return layer;
}

}  // namespace

Zt_TrafficPooling* Zt_TrafficCar::pool() {
  if (!pool_) pool_ = Zt_TrafficPooling::Instance();
  return pool_.get();
}

int Zt_TrafficCar::laneCount() {
  Zt_TrafficPooling* p = pool();
  return p ? static_cast<int>(p->lines.size()) : 0;
}

void Zt_TrafficCar::Awake() {
  OnMessage("OnReAligned", [this] { OnReAligned(); });
  OnMessage("SpeedUp", [this] { SpeedUp(); });
  OnMessage("ChangeLines", [this] { ChangeLines(); });
  OnMessage("ResetHit", [this] { ResetHit(); });
  OnMessage("ResetDestroyed", [this] { ResetDestroyed(); });

  defaultPositionY = transform().position().y;
  rigid = GetComponent<Rigidbody>();
  if (rigid) {
    rigid->drag = 1;
    rigid->angularDrag = 4;
    rigid->maxAngularVelocity = 2.5f;
  }
  // The lamps only glow; lights have no per-pixel mode to turn off here.
  distance = 50;
  // Has to be found before BuildSensor, which copies its shape and adds another BoxCollider that
  // this search could otherwise return.
  if (!bodyCollider) bodyCollider = GetComponentInChildren<BoxCollider>(true);
  BuildSensor();
  if (rigid) rigid->constraints = kConstraints;
  // Keeps the configured speed, because OnReAligned draws a new maximumSpeed from it each time;
  // drawing from the last result would let the speed creep up.
  _maximumSpeed = maximumSpeed;
  backupSideAcc = sideAcc;
  // Reaches the new sensor child too, so the sensor gets its own layer afterwards; the other way
  // round it would end up on the body's layer.
  SetLayerRecursively(gameObject(), LayerOfMask(layer));
  if (triggerCollider)
    triggerCollider->gameObject().layer = LayerMask::NameToLayer("TrafficCarVolume");
}

void Zt_TrafficCar::BuildSensor() {
  if (!bodyCollider) return;
  BoxCollider& body = *bodyCollider;
  GameObject& sensor = GameObject::Create("TriggerVolume");
  sensor.transform().SetParent(&transform(), false);
  sensor.transform().SetPosition(body.bounds().center);
  sensor.transform().SetRotation(body.transform().rotation());
  sensor.transform().SetLocalScale(body.transform().localScale());
  BoxCollider& box = sensor.AddComponent<BoxCollider>();
  box.isTrigger = true;
  // For a body 4 long centred at 0, the sensor is 16 long and centred at 0 + 8 - 2 = 6: it spans
  // -2 to 14, while the body ends at 2.
  Vector3 size(1.5f * body.size.x, body.size.y, 4 * body.size.z);
  box.size = size;
  // Its rear face on the body's rear face, reaching three body lengths ahead.
  box.center = Vector3(body.center.x, 0, body.center.z + 0.5f * size.z - 0.5f * body.size.z);
  triggerCollider = &box;
}

void Zt_TrafficCar::Start() {
  // OnTriggerStay writes distance only while a body is in the sensor, so without this reset a car
  // would go on holding back for one that has left.
  InvokeRepeating("SpeedUp", 4, 4);
  if (canChangeLanes) {
    int first = Random::Range(15, 45);
    int every = Random::Range(15, 45);
    InvokeRepeating("ChangeLines", static_cast<float>(first), static_cast<float>(every));
  }
}

void Zt_TrafficCar::Update() {
  float dt = Time::deltaTime();
  spawnProtection += dt;
  // Past its protection, what is left is only seen.
  if (spawnProtection >= 0.5f) UpdateOnlyWhileDrawing();
  if (destroyed || !Engine::Current().drawing()) return;
  UpdateLamps(dt);
  for (auto& wheel : wheelModels) {
    if (!wheel) continue;
    wheelRotation += desiredSpeed * 20 * dt;
    wheel->SetLocalRotation(
        Quaternion::AngleAxis(wheelRotation, Vector3::right()));  // Euler (angle, 0, 0)
  }
}

void Zt_TrafficCar::UpdateLamps(float dt) {
  signalTimer += dt;
  bool blinkOn = signalTimer < 0.5f;
  for (auto& lamp : signalLights) {
    if (!lamp) continue;
    float x = lamp->transform().localPosition().x;
    bool side = signalsOn == SignalsOn::All || (signalsOn == SignalsOn::Left && x < 0) ||
                (signalsOn == SignalsOn::Right && x > 0);
    lamp->intensity = side && blinkOn ? 1.0f : 0.0f;
  }
  if (signalTimer >= 1) signalTimer = 0;
  for (auto& lamp : headLights)
    if (lamp) lamp->intensity = Mathf::Lerp(lamp->intensity, 0, dt * 10);
  for (auto& lamp : brakeLights)
    if (lamp) lamp->intensity = Mathf::Lerp(lamp->intensity, brakingOn ? 1.0f : 0.0f, dt * 10);
}

void Zt_TrafficCar::FixedUpdate() {
  if (destroyed || !rigid) return;
  float dt = Time::fixedDeltaTime();
  desiredSpeed = TrafficDesiredSpeed(maximumSpeed, distance);
  brakingOn = distance < 50;

  Vector3 velocity = rigid->velocity();
  Zt_TrafficPooling* p = pool();
  // With no pool or a lane index out of range the car's own x is used, which makes the offset 0,
  // so no lane pulls it sideways.
  float laneX = p && currentLine >= 0 && currentLine < laneCount() && p->lines[currentLine]
                    ? p->lines[currentLine]->position().x
                    : rigid->position().x;
  Vector3 change;
  change.x = LaneKeepingVelocityChange(laneX - rigid->position().x, velocity.x, dt, sideAcc,
                                       sideAcc2, grip);
  // Dividing by 3.6 turns km/h into m/s: at a maximumSpeed of 10 the push stops above 2.78 m/s.
  // There is no braking force; at a gap of 10 m or less the push is 0 and the body's drag slows
  // the car.
  if (std::fabs(velocity.z) <= maximumSpeed / 3.6f)
    change.z = dt * desiredSpeed * forwardDirectionOnLane;
  rigid->AddForce(change, ForceMode::VelocityChange);
  rigid->MoveRotation(heading_.Toward(velocity.x * rotCoeff, forwardDirectionOnLane));

  if (backCollisionTime > 0) {
    backCollisionTime -= dt;
    if (backCollisionTime < 0) sideAcc = backupSideAcc;
  }
}

void Zt_TrafficCar::OnTriggerStay(Collider& other) {
  // Triggers are skipped so that another car's sensor does not count as a car ahead. The gap runs
  // between the two transforms' positions, not bumper to bumper, and with several bodies inside
  // the last call wins.
  if ((1 << other.gameObject().layer) != layer || other.isTrigger) return;
  distance = Vector3::Distance(transform().position(), other.transform().position());
}

void Zt_TrafficCar::SpeedUp() {
  distance = 50;
}

void Zt_TrafficCar::ChangeLines() {
  if (changingLines != ChangingLines::Straight) return;
  int last = laneCount() - 1;
  if (last < 1) return;
  if (currentLine == 0) {
    if (IsSafeToChangeLanes(1)) {
      currentLine = 1;
      changingLines = ChangingLines::Right;
    }
  } else if (currentLine == last) {
    if (IsSafeToChangeLanes(currentLine - 1)) {
      currentLine -= 1;
      changingLines = ChangingLines::Left;
    }
  } else {
    int target = Random::Range(0, 2) == 1 ? currentLine + 1 : currentLine - 1;
    if (IsSafeToChangeLanes(target)) currentLine = target;
  }
}

bool Zt_TrafficCar::IsSafeToChangeLanes(int laneIndex) {
  Zt_TrafficPooling* p = pool();
  if (!p) return false;
  float z = transform().position().z;
  for (Zt_TrafficCar* car : p->GetCarsOnLane(laneIndex))
    if (std::fabs(car->transform().position().z - z) < 50) return false;
  return true;
}

void Zt_TrafficCar::OnCollisionEnter(const Collision& collision) {
  if (spawnProtection < 0.5f) return;
  // Set before the tag test, so a knock from anything starts all signals flashing; OnReAligned
  // turns them off.
  signalsOn = SignalsOn::All;
  if (!collision.collider ||
      !collision.collider->transform().root().gameObject().CompareTag("Traffic"))
    return;
  if (collision.contacts.empty()) return;
  CollisionDirection dir =
      EndlessMode::Helper::FindCollisionDirection(collision.contacts[0].normal);
  if (auto* other = collision.collider->GetComponentInParent<Zt_TrafficCar>())
    other->OnCollisionWithTraffic(dir);
}

void Zt_TrafficCar::BackHit(float sideSign, float forwardImpulse) {
  // Weakens the steering for about 1.5 s so that lane keeping does not cancel the sideways shove
  // at once; FixedUpdate then puts backupSideAcc back.
  backCollisionTime = 1.5f;
  sideAcc = 20;
  if (!rigid) return;
  rigid->AddForce(Vector3(2500 * sideSign, 0, 0), ForceMode::Impulse);
  rigid->AddForce(Vector3(0, 0, forwardImpulse), ForceMode::Impulse);
}

// Hit on its right it moves a lane left, hit on its left a lane right; off the road's edge
// it is taken away instead.
void Zt_TrafficCar::SideHit(CollisionDirection side) {
  bool right = side == CollisionDirection::RIGHT;
  // Lane 0 is the leftmost. The edge test comes first, since a shift outwards from the first or
  // last lane would leave an index with no lane.
  if (currentLine == (right ? 0 : laneCount() - 1)) {
    DestroyThisVehicle();
    return;
  }
  currentLine += right ? -1 : 1;
  changingLines = right ? ChangingLines::Left : ChangingLines::Right;
}

void Zt_TrafficCar::OnCollisionWithTraffic(CollisionDirection colDir) {
  switch (colDir) {
    case CollisionDirection::BACK:
      BackHit(Random::Range(0, 100) > 50 ? -1.0f : 1.0f, 2500);
      break;
    case CollisionDirection::RIGHT:
    case CollisionDirection::LEFT:
      SideHit(colDir);
      break;
    default:
      break;
  }
}

void Zt_TrafficCar::OnCollisionWithPlayer(const Collision&, float, CollisionDirection colDir,
                                          CollisionDirection backForceDir) {
  GameplayController* controller = GameplayController::Instance();
  if (controller && controller->IsBoosterActive()) {
    DestroyThisVehicle();
    return;
  }
  switch (colDir) {
    case CollisionDirection::BACK:
      Debug::Log("Traffic: Collided on back");
      BackHit(backForceDir == CollisionDirection::LEFT ? -1.0f : 1.0f, 5000);
      break;
    case CollisionDirection::RIGHT:
      Debug::Log("Traffic: Collided on right");
      SideHit(colDir);
      break;
    case CollisionDirection::LEFT:
      Debug::Log("Traffic: Collided on left");
      SideHit(colDir);
      break;
    default:
      break;
  }
  Invoke("ResetHit", 1);
}

void Zt_TrafficCar::DestroyThisVehicle() {
  // As a trigger the body no longer blocks other cars, and with its constraints lifted it can rise
  // and tumble; the frozen height would otherwise hold it down.
  if (bodyCollider) bodyCollider->isTrigger = true;
  if (rigid) {
    rigid->constraints = RigidbodyConstraints::None;
    rigid->useGravity = false;
    rigid->AddForceAtPosition(Vector3(0, 60, 90), transform().position(),
                              ForceMode::VelocityChange);
  }
  destroyed = true;
  if (!IsInvoking("ResetDestroyed")) Invoke("ResetDestroyed", 3);
}

void Zt_TrafficCar::ResetDestroyed() {
  if (bodyCollider) bodyCollider->isTrigger = false;
  // Must be cleared before OnReAligned, which returns at once for a destroyed car.
  destroyed = false;
  if (rigid) {
    rigid->SetVelocity(Vector3::zero());
    rigid->SetAngularVelocity(Vector3::zero());
  }
  OnReAligned();
}

void Zt_TrafficCar::ResetHit() {
  if (bodyCollider) bodyCollider->isTrigger = false;
}

void Zt_TrafficCar::OnReAligned() {
  if (destroyed) return;
  spawnProtection = 0;
  // Update has to count the fresh spawnProtection up from 0, so the switch it made after the last
  // half second is undone.
  UpdateOnlyWhileDrawing(false);
  if (rigid) {
    rigid->constraints = kConstraints;
    rigid->SetVelocity(Vector3::zero());
    rigid->SetAngularVelocity(Vector3::zero());
  }
  signalsOn = SignalsOn::Off;
  changingLines = ChangingLines::Straight;
  maximumSpeed = Random::Range(_maximumSpeed, 1.5f * _maximumSpeed);
  distance = 50;
  Vector3 p = transform().position();
  transform().SetPosition(Vector3(p.x, defaultPositionY, p.z));
  transform().SetRotation(Quaternion::identity());
}
