#include "endless/autopilot.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>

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

constexpr int kMaxLanes = 16;
constexpr int kSteps = 128;                // the plan looks this many steps ahead...
constexpr float kStepSeconds = 1 / 16.0f;  // ...of this long each: 8 s
constexpr float kCarHalf = 2.2f;           // half the length of the player's car, metres
constexpr float kLaneReach = 2.8f;         // a car this near a lane's centre (in x) takes that lane
// The road is read again this often: pickups move only when a patch moves ahead.
constexpr double kPickupsEvery = 0.5;

// A set of time steps, bit k for step k.
struct Steps {
  uint64_t word[2] = {0, 0};
  explicit operator bool() const { return (word[0] | word[1]) != 0; }
  bool Has(int k) const { return word[k >> 6] >> (k & 63) & 1; }
  Steps& operator|=(const Steps& o) {
    word[0] |= o.word[0];
    word[1] |= o.word[1];
    return *this;
  }
};

// Steps from..to (inclusive), clipped to the plan.
Steps Span(int from, int to) {
  Steps s;
  from = std::max(from, 0);
  to = std::min(to, kSteps - 1);
  for (int i = 0; i < 2 && from <= to; ++i) {
    int lo = std::max(from - i * 64, 0), hi = std::min(to - i * 64, 63);
    if (lo > hi) continue;
    uint64_t upper = hi == 63 ? ~uint64_t{0} : (uint64_t{1} << (hi + 1)) - 1;
    s.word[i] = upper & ~((uint64_t{1} << lo) - 1);
  }
  return s;
}

// The steps during which a car `dz` metres ahead (closing at `closing` m/s) is within `reach`
// metres of ours, along the road.
Steps Alongside(float dz, float closing, float reach) {
  const float horizon = kSteps * kStepSeconds;
  float t0, t1;
  if (std::fabs(closing) < 1e-3f) {
    if (std::fabs(dz) >= reach) return {};
    t0 = 0;
    t1 = horizon;
  } else {
    float a = (dz - reach) / closing, b = (dz + reach) / closing;
    t0 = std::min(a, b);
    t1 = std::max(a, b);
  }
  if (t1 < 0 || t0 > horizon) return {};
  return Span(static_cast<int>(std::floor(t0 / kStepSeconds)),
              static_cast<int>(std::ceil(t1 / kStepSeconds)));
}

}  // namespace

int EndlessAutopilot::ChooseLane(const std::vector<float>& laneX, int currentLane, Vector3 car,
                                 float carSpeedZ, const std::vector<Obstacle>& traffic,
                                 const std::vector<Reward>& rewards, const Plan& plan) {
  int n = static_cast<int>(laneX.size());
  if (n == 0 || n > kMaxLanes || currentLane < 0 || currentLane >= n) return currentLane;
  // Mid-change: let the car settle on its lane before the next command.
  if (std::fabs(car.x - laneX[currentLane]) > 1.0f) return currentLane;

  // When each lane is taken beside the car, on a grid of time steps, the traffic driving on
  // at its speed; a car changing lanes takes both.
  std::array<Steps, kMaxLanes> taken{};
  for (const Obstacle& o : traffic) {
    float dz = o.position.z - car.z;
    if (dz > plan.lookAhead) continue;
    // A car closing on a slower one ahead in its lane brakes to its speed: count it slow now.
    float speed = o.speedZ;
    for (const Obstacle& ahead : traffic) {
      float gap = ahead.position.z - o.position.z;
      if (gap > 0 && gap < 60 && std::fabs(ahead.position.x - o.position.x) < kLaneReach)
        speed = std::min(speed, ahead.speedZ);
    }
    Steps when = Alongside(dz, carSpeedZ - speed, kCarHalf + o.halfLength + plan.sideClearance);
    if (!when) continue;
    for (int lane = 0; lane < n; ++lane)
      if (std::fabs(o.position.x - laneX[lane]) <= kLaneReach ||
          std::fabs(o.targetX - laneX[lane]) <= kLaneReach)
        taken[lane] |= when;
  }

  // reach[l][k]: the first step the car meets traffic when it is in lane l at step k and drives
  // on as well as it can (kSteps: never within the plan). A change takes `change` steps, the
  // new lane free all that time and the old one for the first half of it.
  const int change =
      std::max(1, static_cast<int>(std::ceil(plan.laneChangeSeconds / kStepSeconds)));
  // next[l][k]: the first step from k on that lane l is taken, or kSteps; filled from the far
  // end in the same sweep as reach, so a change is a lookup rather than a search.
  std::array<std::array<int16_t, kSteps + 1>, kMaxLanes> next;
  std::array<std::array<int16_t, kSteps + 1>, kMaxLanes> reach;
  for (int l = 0; l < n; ++l) reach[l][kSteps] = next[l][kSteps] = kSteps;
  // The first step in k..k+span that lane l is taken, or kSteps.
  auto firstTaken = [&](int l, int k, int span) {
    int first = next[l][k];
    return first <= k + span ? first : kSteps;
  };
  auto changeTo = [&](int l, int m, int k) -> int {
    int hit = std::min(firstTaken(m, k, change), firstTaken(l, k, change / 2));
    if (hit < kSteps) return hit;
    return k + change >= kSteps ? kSteps : reach[m][k + change];
  };
  for (int k = kSteps - 1; k >= 0; --k) {
    for (int l = 0; l < n; ++l) next[l][k] = taken[l].Has(k) ? k : next[l][k + 1];
    for (int l = 0; l < n; ++l) {
      if (next[l][k] == k) {
        reach[l][k] = k;
        continue;
      }
      int best = reach[l][k + 1];
      if (l > 0) best = std::max(best, changeTo(l, l - 1, k));
      if (l < n - 1) best = std::max(best, changeTo(l, l + 1, k));
      reach[l][k] = static_cast<int16_t>(best);
    }
  }

  // What a lane holds to pick up before its traffic, nearer items counting more.
  std::array<float, kMaxLanes> gain{};
  float speed = std::max(carSpeedZ, 1.0f);
  for (const Reward& r : rewards) {
    float dz = r.position.z - car.z;
    int arrive = static_cast<int>(dz / speed / kStepSeconds) + change;
    for (int lane = 0; lane < n; ++lane)
      if (std::fabs(r.position.x - laneX[lane]) < 1.0f && arrive < reach[lane][0])
        gain[lane] += r.value / (1.0f + dz / 60.0f);
  }

  // The longest way clear first; once clear for a good while either way, the richer lane, an
  // edge lane (one way out) counting a little less. Staying wins close calls.
  auto score = [&](int lane, int clearSteps) {
    bool edge = lane == 0 || lane == n - 1;
    float s = static_cast<float>(std::min(clearSteps, kSteps / 2)) * 100;
    if (clearSteps >= kSteps / 2)
      s += static_cast<float>(clearSteps - kSteps / 2) * 2 + gain[lane] * 10 - (edge ? 3.0f : 0.0f);
    return s;
  };
  int stay = taken[currentLane].Has(0) ? 0 : reach[currentLane][1];
  float bestScore = score(currentLane, stay) + 12;
  int best = currentLane;
  for (int step : {-1, 1}) {
    int lane = currentLane + step;
    if (lane < 0 || lane >= n) continue;
    float s = score(lane, changeTo(currentLane, lane, 0));
    if (s > bestScore) {
      best = lane;
      bestScore = s;
    }
  }
  return best;
}

void EndlessAutopilot::Start() {
  if (auto* input = InputManager::Instance()) input->keyboardControls = false;
  // The road's items are made with the scene; the list keeps them, sorted again as they move.
  for (Pickups* p : FindObjectsOfType<Pickups>(true)) pickups_.push_back({0, p});
}

void EndlessAutopilot::RefreshPickups(double now) {
  pickupsReadAt_ = now;
  std::erase_if(pickups_, [](const Tracked& t) { return !t.pickup; });
  for (Tracked& t : pickups_) t.z = t.pickup->transform().position().z;
  std::stable_sort(pickups_.begin(), pickups_.end(),
                   [](const Tracked& a, const Tracked& b) { return a.z < b.z; });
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

  if (laneX_.size() != lanes->totalLanes.size()) {
    laneX_.clear();
    for (auto& lane : lanes->totalLanes) laneX_.push_back(lane ? lane->position().x : 0);
  }
  Vector3 car = controller->player->transform().position();
  float speed = controller->playerRb ? controller->playerRb->velocity().z : 0;

  traffic_.clear();
  if (auto* pool = Zt_TrafficPooling::Instance())
    for (auto& ref : pool->_trafficCars) {
      Zt_TrafficCar* t = ref.get();
      if (!t || t->destroyed || !t->gameObject().activeInHierarchy()) continue;
      Vector3 at = t->transform().position();
      if (at.z < car.z - 30 || at.z > car.z + lookAhead) continue;
      Obstacle o;
      o.position = at;
      o.speedZ = t->rigid ? t->rigid->velocity().z : 0;
      if (t->bodyCollider) o.halfLength = t->bodyCollider->size.z * 0.5f;
      int line = t->currentLine;
      o.targetX = line >= 0 && line < static_cast<int>(laneX_.size()) ? laneX_[line] : at.x;
      traffic_.push_back(o);
    }

  double now = Engine::Current().time().time;
  if (pickupsReadAt_ < 0 || now >= pickupsReadAt_ + kPickupsEvery) RefreshPickups(now);
  rewards_.clear();
  bool wantHealth = controller->allowedHits < 3;
  auto from = std::lower_bound(pickups_.begin(), pickups_.end(), car.z + 3,
                               [](const Tracked& t, float z) { return t.z < z; });
  for (auto it = from; it != pickups_.end() && it->z < car.z + lookAhead; ++it) {
    Pickups* p = it->pickup.get();
    if (!p || p->consumed) continue;
    float value = p->pickupType == PickupType::Coin     ? 1.0f
                  : p->pickupType == PickupType::Health ? (wantHealth ? 30.0f : 0.0f)
                                                        : 2.0f;
    if (value > 0) rewards_.push_back({p->transform().position(), value});
  }

  Plan plan{lookAhead, sideClearance, laneChangeSeconds};
  int current = lanes->CurrentLaneIndex();
  int want = ChooseLane(laneX_, current, car, speed, traffic_, rewards_, plan);
  if (want == current) return;
  held_ = want < current ? "LEFT" : "RIGHT";
  input.QueueButton(held_, true);
}
