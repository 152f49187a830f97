/*
 * Clones the traffic prefabs once, after a start delay, and from then on only moves those cars.
 * Each frame the cars are checked against a window around the camera's z, and one that has dropped
 * out is put on a random lane farther ahead, or hidden if that spot is taken. Nothing moves until
 * the start coroutine has found the main camera and filled the list.
 */
#include "endless/traffic_pooling.h"

#include "endless/bounds_extension.h"
#include "endless/gameplay_controller.h"
#include "endless/traffic_car.h"
#include "platform/physics.h"
#include "platform/random.h"
#include "platform/render.h"

using namespace engine;

Ref<Zt_TrafficPooling> Zt_TrafficPooling::instance_;

Zt_TrafficPooling* Zt_TrafficPooling::Instance() {
  if (!instance_) instance_ = FindObjectOfType<Zt_TrafficPooling>(true);
  return instance_.get();
}

void Zt_TrafficPooling::OnDestroy() {
  // Clears the cache only when it points here, so destroying a second pool leaves the cached one
  // in place.
  if (instance_ == this) instance_.reset();
}

void Zt_TrafficPooling::Start() {
  StartCoroutine(StartUp());
}

Routine Zt_TrafficPooling::StartUp() {
  if (Camera* cam = Camera::main()) reference = &cam->transform();
  co_await WaitForSeconds(trafficSpawnDelay);
  CreateTraffic();
}

void Zt_TrafficPooling::CreateTraffic() {
  for (const TrafficCars& entry : trafficCars) {
    for (int i = 0; i < entry.frequence; ++i) {
      // The template's builder sets its own position; Instantiate keeps it.
      GameObject& copy = Instantiate(entry.trafficCar);
      if (auto* car = copy.GetComponent<Zt_TrafficCar>()) _trafficCars.push_back(car);
      copy.SetActive(false);
    }
  }
}

void Zt_TrafficPooling::Update() {
  GameplayController* controller = GameplayController::Instance();
  if (controller && controller->currentGameState == GameState::END) return;
  AnimateTraffic();
}

void Zt_TrafficPooling::AnimateTraffic() {
  if (!reference) return;
  float r = reference->position().z;
  for (size_t i = 0; i < _trafficCars.size(); ++i) {
    Zt_TrafficCar* car = _trafficCars[i].get();
    if (!car || car->destroyed) continue;
    // With the reference at z 100, cars from 85 to 625 stay put. Hidden cars are tested too, which
    // is how fresh clones first reach the road.
    if (OutsideWindow(r, car->transform().position().z)) ReAlignTraffic(*car);
  }
}

void Zt_TrafficPooling::ReAlignTraffic(Zt_TrafficCar& car) {
  if (!car.gameObject().activeSelf()) car.gameObject().SetActive(true);
  car.currentLine = Random::Range(0, static_cast<int>(lines.size()));
  float x = lines.empty() || !lines[car.currentLine] ? car.transform().position().x
                                                     : lines[car.currentLine]->position().x;
  float z = reference->position().z + static_cast<float>(Random::Range(150, 500));
  car.transform().SetPosition(Vector3(x, car.transform().position().y, z));
  car.transform().SetRotation(Quaternion::identity());
  car.gameObject().SendMessage("OnReAligned");
  // A hidden car keeps its new position, so its next try comes only once that position leaves the
  // window.
  if (car.triggerCollider && CheckIfClipping(*car.triggerCollider))
    car.gameObject().SetActive(false);
}

bool Zt_TrafficPooling::CheckIfClipping(const BoxCollider& box) const {
  Bounds mine = box.bounds();
  for (const auto& ref : _trafficCars) {
    Zt_TrafficCar* other = ref.get();
    // The car's own collider is skipped, since it would always overlap itself; inactive cars take
    // up no room.
    if (!other || other->triggerCollider == &box || !other->gameObject().activeInHierarchy())
      continue;
    if (!other->triggerCollider) continue;
    if (Zt_BoundsExtension::ContainBounds(box.transform(), mine, other->triggerCollider->bounds()))
      return true;
  }
  return false;
}

// Hidden cars still count here if their last lane matches.
std::vector<Zt_TrafficCar*> Zt_TrafficPooling::GetCarsOnLane(int laneIndex) const {
  std::vector<Zt_TrafficCar*> out;
  for (const auto& ref : _trafficCars)
    if (Zt_TrafficCar* car = ref.get(); car && car->currentLine == laneIndex) out.push_back(car);
  return out;
}
