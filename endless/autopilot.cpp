#include "endless/autopilot.h"

#include <cmath>

#include "endless/gameplay_controller.h"
#include "endless/input_manager.h"
#include "endless/lane_manager.h"
#include "endless/pickups.h"
#include "endless/traffic_car.h"
#include "endless/traffic_pooling.h"
#include "platform/engine.h"
#include "platform/physics.h"

using namespace engine;

int EndlessAutopilot::ChooseLane(const std::vector<float>& laneX, int currentLane, Vector3 car,
                                 float carSpeedZ, const std::vector<Obstacle>& traffic,
                                 const std::vector<Reward>& rewards, float lookAhead,
                                 float sideClearance) {
  int n = static_cast<int>(laneX.size());
  if (n == 0 || currentLane < 0 || currentLane >= n) return currentLane;
  // Mid-change: let the car settle on its lane before the next command.
  if (std::fabs(car.x - laneX[currentLane]) > 1.0f) return currentLane;

  // Seconds until the car reaches the nearest obstacle in each lane (capped), and whether a
  // lane is taken beside the car for the time a change takes.
  const float kHorizon = 4.0f;
  std::vector<float> seconds(n, kHorizon);
  std::vector<bool> besideBlocked(n, false);
  for (const Obstacle& o : traffic) {
    float dz = o.position.z - car.z;
    float closing = std::max(carSpeedZ - o.speedZ, 1.0f);
    for (int lane = 0; lane < n; ++lane) {
      // A car straddling two lanes during its own change occupies both.
      if (std::fabs(o.position.x - laneX[lane]) > 2.8f) continue;
      if (dz > -sideClearance && dz < sideClearance + closing * 0.6f) besideBlocked[lane] = true;
      if (dz > -3 && dz < lookAhead)
        seconds[lane] = std::min(seconds[lane], std::max(dz - 5, 0.0f) / closing);
    }
  }
  std::vector<float> score(n);
  for (int i = 0; i < n; ++i) score[i] = seconds[i] * 10;
  for (const Reward& r : rewards) {
    float dz = r.position.z - car.z;
    if (dz < 3 || dz > lookAhead) continue;
    for (int lane = 0; lane < n; ++lane)
      if (std::fabs(r.position.x - laneX[lane]) < 1.0f &&
          seconds[lane] * std::max(carSpeedZ, 1.0f) > dz + 8)
        score[lane] += r.value * 3;
  }
  // A lane with open lanes beside it keeps more ways out.
  std::vector<float> outlook(n);
  for (int i = 0; i < n; ++i) {
    float side = 0;
    if (i > 0) side = std::max(side, score[i - 1]);
    if (i < n - 1) side = std::max(side, score[i + 1]);
    outlook[i] = score[i] + 0.3f * side;
  }
  int best = currentLane;
  for (int step : {-1, 1}) {
    int lane = currentLane + step;
    if (lane < 0 || lane >= n || besideBlocked[lane]) continue;
    if (outlook[lane] > outlook[best] + 2.0f) best = lane;
  }
  return best;
}

void EndlessAutopilot::Start() {
  if (auto* input = InputManager::Instance()) input->keyboardControls = false;
  for (Pickups* p : FindObjectsOfType<Pickups>(true)) pickups_.push_back(p);
}

void EndlessAutopilot::Update() {
  InputState& input = Engine::Current().input();
  // A tap is a press on one frame and its release on the next.
  if (held_) {
    input.QueueButton(held_, false);
    held_ = nullptr;
    return;
  }
  GameplayController* controller = GameplayController::Instance();
  LaneManager* lanes = LaneManager::Instance();
  if (!controller || !lanes || controller->currentGameState != GameState::PLAYING ||
      !controller->player)
    return;

  std::vector<float> laneX;
  for (auto& lane : lanes->totalLanes) laneX.push_back(lane ? lane->position().x : 0);
  Vector3 car = controller->player->transform().position();
  float speed = controller->playerRb ? controller->playerRb->velocity().z : 0;

  std::vector<Obstacle> traffic;
  if (auto* pool = Zt_TrafficPooling::Instance())
    for (auto& ref : pool->_trafficCars) {
      Zt_TrafficCar* t = ref.get();
      if (!t || t->destroyed || !t->gameObject().activeInHierarchy()) continue;
      traffic.push_back({t->transform().position(), t->rigid ? t->rigid->velocity().z : 0});
    }
  std::vector<Reward> rewards;
  bool wantHealth = controller->allowedHits < 3;
  for (auto& ref : pickups_) {
    Pickups* p = ref.get();
    if (!p || p->consumed) continue;
    float value = p->pickupType == PickupType::Coin     ? 1.0f
                  : p->pickupType == PickupType::Health ? (wantHealth ? 4.0f : 0.0f)
                                                        : 2.0f;
    if (value > 0) rewards.push_back({p->transform().position(), value});
  }
  int want = ChooseLane(laneX, lanes->CurrentLaneIndex(), car, speed, traffic, rewards, lookAhead,
                        sideClearance);
  if (want == lanes->CurrentLaneIndex()) return;
  held_ = want < lanes->CurrentLaneIndex() ? "LEFT" : "RIGHT";
  input.QueueButton(held_, true);
}
