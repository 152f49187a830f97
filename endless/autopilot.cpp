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

namespace {

int NearestLane(const std::vector<float>& laneX, float x) {
  int best = 0;
  for (int i = 1; i < static_cast<int>(laneX.size()); ++i)
    if (std::fabs(laneX[i] - x) < std::fabs(laneX[best] - x)) best = i;
  return best;
}

}  // namespace

int EndlessAutopilot::ChooseLane(const std::vector<float>& laneX, int currentLane, Vector3 car, float carSpeedZ,
                                 const std::vector<Obstacle>& traffic, const std::vector<Reward>& rewards,
                                 float lookAhead, float sideClearance) {
  int n = static_cast<int>(laneX.size());
  if (n == 0) return currentLane;
  std::vector<float> gap(n, lookAhead);  // free road ahead per lane
  std::vector<bool> besideBlocked(n, false);
  for (const Obstacle& o : traffic) {
    int lane = NearestLane(laneX, o.position.x);
    float dz = o.position.z - car.z;
    if (dz > -sideClearance && dz < sideClearance) besideBlocked[lane] = true;
    // Time to reach it counts more than metres: a slow car close ahead is the danger.
    float closing = std::max(carSpeedZ - o.speedZ, 1.0f);
    if (dz > -2 && dz < lookAhead) gap[lane] = std::min(gap[lane], std::max(dz, 0.0f) * 30.0f / closing);
  }
  std::vector<float> score(n, 0);
  for (int i = 0; i < n; ++i) score[i] = std::min(gap[i], lookAhead);
  for (const Reward& r : rewards) {
    float dz = r.position.z - car.z;
    if (dz < 2 || dz > lookAhead) continue;
    int lane = NearestLane(laneX, r.position.x);
    if (gap[lane] > dz + 10) score[lane] += r.value * 8;
  }
  int best = currentLane;
  for (int i = 0; i < n; ++i) {
    // Only lanes it can reach: every lane crossed on the way must be free beside the car.
    bool reachable = true;
    for (int j = std::min(i, currentLane); j <= std::max(i, currentLane); ++j)
      if (j != currentLane && besideBlocked[j]) reachable = false;
    if (!reachable) continue;
    float penalty = 2.0f * std::abs(i - currentLane);
    if (score[i] - penalty > score[best] - 2.0f * std::abs(best - currentLane) + 0.5f) best = i;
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
  if (!controller || !lanes || controller->currentGameState != GameState::PLAYING || !controller->player) return;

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
    float value = p->pickupType == PickupType::Coin ? 1.0f
                  : p->pickupType == PickupType::Health ? (wantHealth ? 4.0f : 0.0f)
                                                        : 2.0f;
    if (value > 0) rewards.push_back({p->transform().position(), value});
  }
  int want = ChooseLane(laneX, lanes->CurrentLaneIndex(), car, speed, traffic, rewards, lookAhead, sideClearance);
  if (want == lanes->CurrentLaneIndex()) return;
  held_ = want < lanes->CurrentLaneIndex() ? "LEFT" : "RIGHT";
  input.QueueButton(held_, true);
}
