// Following the racers each step: gates and laps, lap times and the best lap, the speed
// traps, where along the race each one is, and the order. Every car is moved first; what
// the moves crossed is then handed on in the order it happened within the step, so that two
// cars over the line in one step finish in the order they crossed it.
#include <algorithm>
#include <cmath>

#include "kits/racing/best_lap_record.h"
#include "kits/racing/race_manager.h"
#include "kits/racing/race_order.h"
#include "kits/racing/race_tactics.h"
#include "kits/vehicle/path_driver.h"
#include "kits/vehicle/vehicle_recovery.h"

namespace racing {

using namespace engine;

void RaceManager::TrackAll(float dt) {
  std::vector<Crossed> crossed;
  for (int i = 0; i < racerCount(); ++i) Move(i, dt, crossed);
  std::stable_sort(crossed.begin(), crossed.end(),
                   [](const Crossed& a, const Crossed& b) { return a.at < b.at; });
  for (const Crossed& c : crossed) {
    Racer& r = racers_[c.racer];
    if (!r.stats.running()) continue;
    if (c.trap) {
      rules_->OnTrap(*this, c.racer, c.kmh);
      continue;
    }
    rules_->OnGate(*this, c.racer, c.gate, c.at);
    if (c.lap) Lap(c.racer, c.at);
  }
}

// The step just taken, from where the car was at the last one.
void RaceManager::Move(int i, float dt, std::vector<Crossed>& crossed) {
  Racer& r = racers_[i];
  GameObject* car = r.car.get();
  if (!car || !car->activeInHierarchy()) return;
  RacerStats& s = r.stats;
  Vector3 now = car->transform().position();
  Vector3 moved = now - r.last;
  moved.y = 0;
  const float step = moved.magnitude();
  s.distanceDriven += step;
  const Vector3 from = r.last;
  r.last = now;
  r.velocity = dt > 0 ? moved / dt : Vector3::zero();
  if (!line_.empty()) {
    vehicle::RacingLine::Projection p = line_.Project(now, r.segment);
    if (r.segment < 0 || std::fabs(p.lateral) > offRoadDistance) p = line_.Project(now);
    r.segment = p.segment;
    r.lateral = p.lateral;
    s.lineDistance = p.distance;
    Vector3 off = now - p.point;
    off.y = 0;
    r.offLine = off.magnitude();
  }
  if (!s.running()) return;

  LapCounter::Crossing c = r.laps.Move(from, now);
  s.nextCheckpoint = r.laps.nextGate();
  s.progress = distance_.Progress(r.laps.laps(), s.nextCheckpoint, s.lineDistance, s.progress);
  if (!r.traps.empty()) {
    LapCounter::Crossing t = r.traps.Move(from, now);
    if (t.what != LapCounter::Passed::Nothing && dt > 0)
      crossed.push_back({i, raceTime_ + t.fraction * dt, -1, false, true, step / dt * 3.6f});
  }
  if (c.what == LapCounter::Passed::Nothing) return;
  const int gates = r.laps.gateCount();
  crossed.push_back({i, raceTime_ + c.fraction * dt, (s.nextCheckpoint + gates - 1) % gates,
                     c.what == LapCounter::Passed::Lap, false, 0});
}

void RaceManager::Lap(int i, float at) {
  Racer& r = racers_[i];
  RacerStats& s = r.stats;
  float lap = at - s.lapStart;
  s.lapTimes.push_back(lap);
  s.bestLap = s.lapsDone == 0 ? lap : std::min(s.bestLap, lap);
  s.lapsDone = r.laps.laps();
  s.lapStart = at;
  if (s.player && BestLapRecord::Offer(sceneName_, lap)) newBest_ = true;
  rules_->OnLap(*this, i, at);
  if (s.running() && s.lapsDone >= laps_) rules_->OnLapsDone(*this, i, at);
}

// A car driving against the line, or stopped facing back along it (after a spin), is put
// back on the line facing the right way once it has been so for long enough.
void RaceManager::WatchDirection(int i, float dt) {
  Racer& r = racers_[i];
  GameObject* car = r.car.get();
  if (!car || !car->activeInHierarchy() || !r.stats.running() || line_.empty()) {
    r.wrongWay = 0;
    return;
  }
  Vector3 along = line_.DirectionAt(r.stats.lineDistance);
  Vector3 facing = car->transform().forward();
  facing.y = 0;
  float moving = Vector3::Dot(r.velocity, along);
  bool wrong = moving < -2 ||
               (Vector3::Dot(facing.normalized(), along) < -0.5f && r.velocity.magnitude() < 3);
  r.wrongWay = wrong ? r.wrongWay + dt : 0;
  if (r.wrongWay < (r.stats.player ? playerWrongWayDelay : wrongWayDelay)) return;
  r.wrongWay = 0;
  if (auto* recovery = car->GetComponent<vehicle::VehicleRecovery>()) recovery->RequestReset();
}

// The driven cars among the others: where each steers and how fast it may go this step.
void RaceManager::Steer() {
  if (line_.empty()) return;
  std::vector<TacticsCar> cars(racers_.size());
  bool anyDriven = false;
  for (size_t i = 0; i < racers_.size(); ++i) {
    const Racer& r = racers_[i];
    GameObject* car = r.car.get();
    TacticsCar& c = cars[i];
    c.onTrack = car && car->activeInHierarchy();
    if (!c.onTrack) continue;
    c.along = r.stats.lineDistance;
    c.lateral = r.lateral;
    c.speed = Vector3::Dot(r.velocity, line_.DirectionAt(c.along));
    vehicle::PathDriver* d = r.driver.get();
    c.driven = d && d->enabled() && d->driving && r.stats.running();
    if (!c.driven) continue;
    anyDriven = true;
    c.offset = d->offset();
    c.bend = line_.CurvatureAt(c.along + 15 + std::max(0.0f, c.speed));
    // The racing line drops repeated nodes: the room is the node's only when none was.
    if (room_.size() == line_.points().size() && r.segment >= 0) {
      size_t next = (static_cast<size_t>(r.segment) + 1) % room_.size();
      c.roomLeft = std::min(room_[r.segment].first, room_[next].first);
      c.roomRight = std::min(room_[r.segment].second, room_[next].second);
    }
  }
  if (!anyDriven) return;
  std::vector<TacticsOrder> orders = PlanTactics(cars, line_.length());
  for (size_t i = 0; i < racers_.size(); ++i) {
    if (!cars[i].driven) continue;
    vehicle::PathDriver* d = racers_[i].driver.get();
    d->targetOffset = orders[i].targetOffset;
    d->speedCap = orders[i].speedCap;
  }
}

void RaceManager::Reorder() {
  std::vector<Standing> standings;
  standings.reserve(racers_.size());
  for (const Racer& r : racers_) {
    const RacerStats& s = r.stats;
    standings.push_back({s.finished, s.finishTime, s.knockedOut || s.gaveUp, s.knockedOutAt,
                         s.progress, s.score, s.slot});
  }
  order_ = RaceOrder(standings, rules_->RankedByScore());
  for (size_t k = 0; k < order_.size(); ++k)
    racers_[order_[k]].stats.position = static_cast<int>(k) + 1;
}

}  // namespace racing
