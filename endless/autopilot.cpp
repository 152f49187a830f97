#include "endless/autopilot.h"

#include <algorithm>
#include <array>
#include <bit>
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
// Traffic moves a metre or two between two plans this far apart.
constexpr int kPlanEveryFrames = 2;
constexpr float kBoltValue = 6;  // three make a booster, and a boosted car cannot be hit
// Traffic changes lanes without warning: each step of the next 1.5 s spent beside a car in a
// neighbour lane costs a little, so of two clear ways the car takes the one with fewer cars
// alongside.
constexpr int kBesideSteps = 24;
constexpr float kBesideCost = 0.5f;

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
  Steps& operator&=(const Steps& o) {
    word[0] &= o.word[0];
    word[1] &= o.word[1];
    return *this;
  }
  int Count() const { return std::popcount(word[0]) + std::popcount(word[1]); }
};
static_assert(kSteps == 128, "a set of steps is two words");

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

// reach[k][l]: the first step the car meets traffic when it is in lane l at step k and drives
// on as well as it can (kSteps: never within the plan). A change takes `change` steps: the car
// needs the old lane free for the first half of them and the new one for the rest (it crosses
// the line between them about halfway; the margin of the safe plan covers the overlap).
struct Escape {
  // A step's row is kGroups vectors of kRowLanes lanes, so that one step of the sweep works on
  // every lane at once; a lane's neighbours are a shuffle away, in registers. Lanes past the
  // last hold 0 in both tables, as does the road's side: a change into one then never counts.
  static constexpr int kRowLanes = 8;
  static constexpr int kGroups = kMaxLanes / kRowLanes;
  static_assert(kMaxLanes % kRowLanes == 0);
  using Lanes = int16_t __attribute__((vector_size(2 * kRowLanes)));
  using Row = std::array<Lanes, kGroups>;
  // next[k][l]: the first step from k on that lane l is taken, or kSteps; filled from the far
  // end in the same sweep as reach, so a change is a lookup rather than a search.
  std::array<Row, kSteps + 1> next;
  std::array<Row, kSteps + 1> reach;
  int change = 1;

  static int16_t At(const Row& row, int l) { return row[l / kRowLanes][l % kRowLanes]; }
  // Each lane's left (right) neighbour in the group `g` of a row, the road's side reading 0.
  // Each a shift of a whole register, the lane across the split to the next group or'd in.
  static Lanes LeftOf(const Row& row, int g) {
    const Lanes zero{};
    Lanes out = __builtin_shufflevector(row[g], zero, 8, 0, 1, 2, 3, 4, 5, 6);
    if (g > 0) out |= __builtin_shufflevector(row[g - 1], zero, 7, 8, 8, 8, 8, 8, 8, 8);
    return out;
  }
  static Lanes RightOf(const Row& row, int g, int groups) {
    const Lanes zero{};
    Lanes out = __builtin_shufflevector(row[g], zero, 1, 2, 3, 4, 5, 6, 7, 8);
    if (g + 1 < groups) out |= __builtin_shufflevector(row[g + 1], zero, 8, 8, 8, 8, 8, 8, 8, 0);
    return out;
  }

  // The first step in from..to that lane l is taken, or kSteps.
  int FirstTaken(int l, int from, int to) const {
    int first = At(next[std::min(from, kSteps)], l);
    return first <= to ? first : kSteps;
  }
  int ChangeTo(int l, int m, int k) const {
    int half = k + change / 2;
    int hit = std::min(FirstTaken(l, k, half), FirstTaken(m, half + 1, k + change));
    if (hit < kSteps) return hit;
    return k + change >= kSteps ? kSteps : At(reach[k + change], m);
  }
  void Fill(const std::array<Steps, kMaxLanes>& taken, int n) {
    // Which lanes are taken at each step, a bit a lane.
    std::array<uint16_t, kSteps> lanesAt{};
    Steps any;
    for (int l = 0; l < n; ++l) {
      any |= taken[l];
      for (int w = 0; w < 2; ++w)
        for (uint64_t bits = taken[l].word[w]; bits; bits &= bits - 1)
          lanesAt[w * 64 + std::countr_zero(bits)] |= static_cast<uint16_t>(1u << l);
    }
    // Past the last step any lane is taken every lane stays clear to the end: the sweep
    // starts there, and reads no further than a change past it.
    int last = any.word[1]   ? 127 - std::countl_zero(any.word[1])
               : any.word[0] ? 63 - std::countl_zero(any.word[0])
                             : -1;
    const int groups = (n + kRowLanes - 1) / kRowLanes;
    Row clear{}, laneBits{}, live{};
    for (int l = 0; l < kMaxLanes; ++l) {
      laneBits[l / kRowLanes][l % kRowLanes] = static_cast<int16_t>(1u << l);
      live[l / kRowLanes][l % kRowLanes] = l < n ? -1 : 0;
      clear[l / kRowLanes][l % kRowLanes] = l < n ? kSteps : 0;
    }
    for (int k = last + 1; k <= std::min(kSteps, last + 1 + change); ++k)
      next[k] = reach[k] = clear;
    // ChangeTo for every lane at once, without its branches: the step it lands on is at
    // least k + change, and the last row reads kSteps, so its result is the least of the three.
    const int half = change / 2;
    const Lanes none = Lanes{} + static_cast<int16_t>(kSteps);
    for (int k = last; k >= 0; --k) {
      const int oldTo = k + half, newFrom = std::min(oldTo + 1, kSteps), landed = k + change;
      const Row& entered = next[newFrom];
      const Row& met = reach[std::min(landed, kSteps)];
      const Lanes kRow = Lanes{} + static_cast<int16_t>(k);
      for (int g = 0; g < groups; ++g) {
        const Lanes now = (laneBits[g] & static_cast<int16_t>(lanesAt[k])) != 0;
        const Lanes own = (now ? kRow : next[k + 1][g]) & live[g];
        const Lanes ownHit = own <= static_cast<int16_t>(oldTo) ? own : none;
        Lanes leftNext = LeftOf(entered, g), rightNext = RightOf(entered, g, groups);
        leftNext = leftNext <= static_cast<int16_t>(landed) ? leftNext : none;
        rightNext = rightNext <= static_cast<int16_t>(landed) ? rightNext : none;
        const Lanes leftReach = LeftOf(met, g), rightReach = RightOf(met, g, groups);
        Lanes left = ownHit < leftNext ? ownHit : leftNext;
        left = left < leftReach ? left : leftReach;
        Lanes right = ownHit < rightNext ? ownHit : rightNext;
        right = right < rightReach ? right : rightReach;
        Lanes best = reach[k + 1][g];
        best = best > left ? best : left;
        best = best > right ? best : right;
        next[k][g] = own;
        reach[k][g] = (now ? kRow : best) & live[g];
      }
    }
  }
  // Steps clear for a car in lane l now that stays or changes later.
  int Stay(int l) const { return At(next[0], l) == 0 ? 0 : At(reach[1], l); }
};

// The car has not yet settled on its lane: the next command waits for it.
bool MidChange(const std::vector<float>& laneX, int lane, float carX) {
  return lane >= 0 && lane < static_cast<int>(laneX.size()) && std::fabs(carX - laneX[lane]) > 1.0f;
}

// A car closing on a slower one ahead in its lane brakes to its speed: each counts as slow as
// the slowest less than 60 m ahead of it. Taken in order of z, a car looks only that far.
std::vector<float> SpeedsBehindTraffic(const std::vector<EndlessAutopilot::Obstacle>& traffic) {
  struct Key {
    float z;
    int index;
  };
  std::vector<Key> byZ;
  byZ.reserve(traffic.size());
  for (size_t i = 0; i < traffic.size(); ++i)
    byZ.push_back({traffic[i].position.z, static_cast<int>(i)});
  std::sort(byZ.begin(), byZ.end(), [](const Key& a, const Key& b) { return a.z < b.z; });
  std::vector<float> speeds(traffic.size());
  for (size_t a = 0; a < byZ.size(); ++a) {
    const EndlessAutopilot::Obstacle& o = traffic[byZ[a].index];
    float speed = o.speedZ;
    for (size_t b = a + 1; b < byZ.size(); ++b) {
      const EndlessAutopilot::Obstacle& ahead = traffic[byZ[b].index];
      float gap = ahead.position.z - o.position.z;
      if (gap >= 60) break;
      if (gap > 0 && std::fabs(ahead.position.x - o.position.x) < kLaneReach)
        speed = std::min(speed, ahead.speedZ);
    }
    speeds[byZ[a].index] = speed;
  }
  return speeds;
}

}  // namespace

int EndlessAutopilot::ChooseLane(const std::vector<float>& laneX, int currentLane, Vector3 car,
                                 float carSpeedZ, const std::vector<Obstacle>& traffic,
                                 const std::vector<Reward>& rewards, const Plan& plan) {
  int n = static_cast<int>(laneX.size());
  if (n == 0 || n > kMaxLanes || currentLane < 0 || currentLane >= n) return currentLane;
  if (MidChange(laneX, currentLane, car.x)) return currentLane;

  // When each lane is taken beside the car, on a grid of time steps, the traffic driving on
  // at its speed; a car changing lanes takes both. `tight` keeps the bare clearance, `safe`
  // adds a margin growing with the closing speed; `beside` holds the cars keeping their lane.
  std::array<Steps, kMaxLanes> tight{}, safe{}, beside{};
  const int shielded = static_cast<int>((plan.boostSeconds - plan.boostMargin) / kStepSeconds);
  const std::vector<float> speeds = SpeedsBehindTraffic(traffic);
  for (size_t i = 0; i < traffic.size(); ++i) {
    const Obstacle& o = traffic[i];
    float dz = o.position.z - car.z;
    if (dz > plan.lookAhead) continue;
    float closing = carSpeedZ - speeds[i];
    float reach = kCarHalf + o.halfLength + plan.sideClearance;
    Steps near = Alongside(dz, closing, reach);
    Steps wide = Alongside(dz, closing, reach + std::fabs(closing) * plan.closingMargin);
    // A boosted car smashes what it meets: only what lies beyond the boost counts.
    if (shielded > 0) {
      Steps after = Span(shielded, kSteps - 1);
      near &= after;
      wide &= after;
    }
    if (!wide) continue;
    for (int lane = 0; lane < n; ++lane)
      if (std::fabs(o.position.x - laneX[lane]) <= kLaneReach ||
          std::fabs(o.targetX - laneX[lane]) <= kLaneReach) {
        tight[lane] |= near;
        safe[lane] |= wide;
      }
    if (std::fabs(o.position.x - o.targetX) < 0.5f)
      for (int lane = 0; lane < n; ++lane)
        if (std::fabs(o.targetX - laneX[lane]) <= kLaneReach) beside[lane] |= near;
  }

  const int change =
      std::max(1, static_cast<int>(std::ceil(plan.laneChangeSeconds / kStepSeconds)));
  Escape a, b;
  a.change = b.change = change;
  b.Fill(safe, n);
  // How long each option keeps clear: staying, or changing to a neighbour lane now.
  auto clearSafe = [&](int lane) {
    return lane == currentLane ? b.Stay(lane) : b.ChangeTo(currentLane, lane, 0);
  };
  auto clearTight = [&](int lane) {
    return lane == currentLane ? a.Stay(lane) : a.ChangeTo(currentLane, lane, 0);
  };
  // A way clear with the margin for half the plan outscores any that is not, whatever the
  // bare clearance says: then the bare plan is not needed.
  bool safeWay = false;
  for (int lane = std::max(currentLane - 1, 0); lane <= std::min(currentLane + 1, n - 1); ++lane)
    safeWay = safeWay || clearSafe(lane) >= kSteps / 2;
  if (!safeWay) a.Fill(tight, n);

  // What a lane holds to pick up before the car meets traffic there, nearer items counting
  // more.
  float speed = std::max(carSpeedZ, 1.0f);
  auto gain = [&](int lane, int clearSteps) {
    float sum = 0;
    for (const Reward& r : rewards) {
      if (std::fabs(r.position.x - laneX[lane]) >= 1.0f) continue;
      float dz = r.position.z - car.z;
      if (static_cast<int>(dz / speed / kStepSeconds) + change < clearSteps)
        sum += r.value / (1.0f + dz / 60.0f);
    }
    return sum;
  };

  // The longest way clear first; once clear for a good while either way, the richer lane, an
  // edge lane (one way out) counting a little less. Staying wins close calls.
  auto score = [&](int lane, int clearTight, int clearSafe) {
    bool edge = lane == 0 || lane == n - 1;
    float s =
        static_cast<float>(std::min(clearTight, kSteps / 2) + std::min(clearSafe, kSteps / 2)) *
        100;
    if (clearSafe >= kSteps / 2)
      s += static_cast<float>(clearSafe - kSteps / 2) * 2 + gain(lane, clearSafe) * 10 -
           (edge ? 3.0f : 0.0f);
    Steps aside;
    if (lane > 0) aside |= beside[lane - 1];
    if (lane < n - 1) aside |= beside[lane + 1];
    aside &= Span(0, kBesideSteps - 1);
    return s - kBesideCost * static_cast<float>(aside.Count());
  };
  auto option = [&](int lane) {
    return score(lane, safeWay ? kSteps : clearTight(lane), clearSafe(lane));
  };
  float bestScore = option(currentLane) + 12;
  int best = currentLane;
  for (int step : {-1, 1}) {
    int lane = currentLane + step;
    if (lane < 0 || lane >= n) continue;
    float s = option(lane);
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
  for (Pickups* p : FindObjectsOfType<Pickups>(true)) pickups_.push_back({Vector3(), p});
}

void EndlessAutopilot::RefreshPickups(double now) {
  pickupsReadAt_ = now;
  std::erase_if(pickups_, [](const Tracked& t) { return !t.pickup; });
  for (Tracked& t : pickups_) t.at = t.pickup->transform().position();
  // Most reads find the road as it lay: only a patch moved ahead breaks the order.
  auto byZ = [](const Tracked& a, const Tracked& b) { return a.at.z < b.at.z; };
  if (!std::is_sorted(pickups_.begin(), pickups_.end(), byZ))
    std::stable_sort(pickups_.begin(), pickups_.end(), byZ);
}

void EndlessAutopilot::Update() {
  InputState& input = Engine::Current().input();
  // A tap is a press on one frame and its release on the next.
  ++framesSincePlan_;
  if (held_) {
    input.QueueButton(held_, false);
    held_ = nullptr;
    return;
  }
  if (framesSincePlan_ < kPlanEveryFrames) return;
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
  double now = Engine::Current().time().time;
  // The road is read on its own clock, planned or not.
  if (pickupsReadAt_ < 0 || now >= pickupsReadAt_ + kPickupsEvery) RefreshPickups(now);
  int current = lanes->CurrentLaneIndex();
  if (MidChange(laneX_, current, car.x)) {
    framesSincePlan_ = 0;
    return;
  }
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

  rewards_.clear();
  bool wantHealth = controller->allowedHits < 3;
  auto from = std::lower_bound(pickups_.begin(), pickups_.end(), car.z + 3,
                               [](const Tracked& t, float z) { return t.at.z < z; });
  for (auto it = from; it != pickups_.end() && it->at.z < car.z + lookAhead; ++it) {
    Pickups* p = it->pickup.get();
    if (!p || p->consumed) continue;
    float value = p->pickupType == PickupType::Coin     ? 1.0f
                  : p->pickupType == PickupType::Health ? (wantHealth ? 30.0f : 0.0f)
                  : p->pickupType == PickupType::BOLT   ? kBoltValue
                                                        : 2.0f;
    if (value > 0) rewards_.push_back({it->at, value});
  }

  Plan plan{lookAhead,     sideClearance, laneChangeSeconds,
            closingMargin, boostMargin,   controller->boosterLifeTime};
  int want = ChooseLane(laneX_, current, car, speed, traffic_, rewards_, plan);
  framesSincePlan_ = 0;
  if (want == current) return;
  held_ = want < current ? "LEFT" : "RIGHT";
  input.QueueButton(held_, true);
}
