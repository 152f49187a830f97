#include "kits/racing/race_manager.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "kits/vehicle/body_interpolation.h"
#include "kits/vehicle/car_controller.h"
#include "kits/vehicle/car_factory.h"
#include "kits/vehicle/path_driver.h"
#include "kits/vehicle/player_car_input.h"
#include "kits/vehicle/vehicle_recovery.h"
#include "kits/vehicle/wheel_set.h"
#include "platform/engine.h"
#include "platform/physics.h"
#include "platform/run_summary.h"
#include "platform/settings.h"

namespace racing {

using namespace engine;

struct RaceFigures {
  RaceState state = RaceState::StartingGrid;
  int trackNumber = 0;
  std::string car;
  int laps = 0;
  float raceTime = 0;
  RacerStats player;
  std::vector<float> resetTimes;
};

namespace {

// Gates are as wide as the checkpoint's trigger, or this when it has none.
constexpr float kDefaultGateHalfWidth = 12;

double Ms(float seconds) {
  return std::round(static_cast<double>(seconds) * 1000.0) / 1000.0;
}

std::vector<Vector3> Children(const Ref<Transform>& parent) {
  std::vector<Vector3> out;
  if (!parent) return out;
  for (Transform* c : parent->children()) out.push_back(c->position());
  return out;
}

// Puts a car down at a pose, still, its wheels and drivetrain as after a fresh start.
void PlaceCar(GameObject& car, const vehicle::Pose& pose) {
  car.transform().SetPositionAndRotation(pose.position, pose.rotation);
  if (auto* rb = car.GetComponent<Rigidbody>()) {
    rb->SetVelocity(Vector3::zero());
    rb->SetAngularVelocity(Vector3::zero());
  }
  if (auto* wheels = car.GetComponent<vehicle::WheelSet>()) wheels->ResetWheels();
  if (auto* controller = car.GetComponent<vehicle::CarController>()) controller->ResetDriving();
  if (auto* blend = car.GetComponent<vehicle::BodyInterpolation>()) blend->Snap();
}

}  // namespace

const char* RaceStateName(RaceState state) {
  switch (state) {
    case RaceState::StartingGrid:
      return "StartingGrid";
    case RaceState::Racing:
      return "Racing";
    case RaceState::Paused:
      return "Paused";
    case RaceState::Complete:
      return "Complete";
    case RaceState::KnockedOut:
      return "KnockedOut";
    case RaceState::Replay:
      return "Replay";
  }
  return "?";
}

std::string FormatRaceTime(float seconds) {
  long centis = std::lround(std::max(0.0f, seconds) * 100.0f);
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%ld:%02ld.%02ld", centis / 6000, centis / 100 % 60,
                centis % 100);
  return buffer;
}

RaceManager::RaceManager() : figures_(std::make_shared<RaceFigures>()) {
  racers_.emplace_back();
  racers_.front().stats.player = true;
  racers_.front().stats.name = "Player";
}

vehicle::CarController* RaceManager::playerController() const {
  GameObject* car = racers_.front().car.get();
  return car ? car->GetComponent<vehicle::CarController>() : nullptr;
}

void RaceManager::Awake() {
  laps = std::max(1, PlayerPrefs::GetInt(kLapsKey, laps));
  countdown_ = startDelay;
  Racer& r = racers_.front();
  vehicle::Pose holding{transform().position(), transform().rotation()};
  if (makePlayerCar) {
    r.car = &makePlayerCar(holding);
  } else {
    vehicle::CarBuild build;
    build.name = "PlayerCar";
    build.player = true;
    build.pose = holding;
    r.car = &vehicle::BuildCar(build);
  }
  player = r.car;
  if (carName.empty()) carName = r.car->name;
  // No driving before GO.
  if (auto* c = playerController()) c->canControl = false;

  std::shared_ptr<RaceFigures> figures = figures_;
  Engine::Current().GetService<RunSummary>().AddSection("race", [figures] {
    const RacerStats& p = figures->player;
    Json j;
    j["track"] = figures->trackNumber;
    j["car"] = figures->car;
    j["state"] = RaceStateName(figures->state);
    j["laps"] = figures->laps;
    j["lapsDone"] = p.lapsDone;
    Json times = Json::array();
    for (float t : p.lapTimes) times.push_back(Ms(t));
    j["lapTimes"] = times;
    j["bestLap"] = p.lapsDone > 0 ? Json(Ms(p.bestLap)) : Json(nullptr);
    j["finished"] = p.finished;
    j["finishTime"] = p.finished ? Json(Ms(p.finishTime)) : Json(nullptr);
    j["raceTime"] = Ms(figures->raceTime);
    j["distance"] = std::round(static_cast<double>(p.distanceDriven) * 10.0) / 10.0;
    j["resets"] = p.resets;
    Json resets = Json::array();
    for (float t : figures->resetTimes) resets.push_back(Ms(t));
    j["resetTimes"] = resets;
    return j;
  });
  Publish();
}

void RaceManager::Start() {
  if (!laidOut_) LayOut();
}

void RaceManager::LayOut() {
  if (!spawnPointContainer || !pathContainer || !checkpointContainer) return;
  laidOut_ = true;
  line_ = vehicle::RacingLine(Children(pathContainer));

  std::vector<Gate> gates;
  for (Transform* c : checkpointContainer->children()) {
    Gate g{c->position(), c->forward(), kDefaultGateHalfWidth};
    if (auto* box = c->GetComponent<BoxCollider>())
      g.halfWidth = box->size.x * 0.5f * c->lossyScale().x;
    gates.push_back(g);
  }

  Racer& r = racers_.front();
  r.laps = LapCounter(gates);
  Join(r);
  if (GameObject* car = r.car.get()) {
    if (spawnPointContainer->childCount() > 0) {
      Transform* slot = spawnPointContainer->GetChild(0);
      PlaceCar(*car, {slot->position() + Vector3{0, spawnLift, 0}, slot->rotation()});
    }
    r.last = car->transform().position();
    if (autopilot && !line_.empty()) {
      // The driver takes the player's place at the same controls.
      if (auto* hands = car->GetComponent<vehicle::PlayerCarInput>()) hands->SetEnabled(false);
      auto* driver = car->GetComponent<vehicle::PathDriver>();
      if (!driver) driver = &car->AddComponent<vehicle::PathDriver>();
      driver->SetPath(line_.points());
    }
  }
  if (onLaidOut) onLaidOut(*this);
  Publish();
}

// The kit's recovery watches the car; the race says where it goes and when it is off the road.
void RaceManager::Join(Racer& r) {
  GameObject* car = r.car.get();
  auto* recovery = car ? car->GetComponent<vehicle::VehicleRecovery>() : nullptr;
  if (!recovery) return;
  Ref<RaceManager> self(this);
  recovery->resetPose = [self](const GameObject& c, vehicle::Pose& pose) {
    if (!self || self->line_.empty()) return false;
    pose = self->ResetPose(c.transform().position());
    return true;
  };
  // From where the race last saw the car: a step old at most.
  recovery->offRoad = [self](const GameObject& c) {
    if (!self) return false;
    for (const Racer& r : self->racers_)
      if (r.car.get() == &c) return r.offLine > self->offRoadDistance;
    return false;
  };
  recovery->resetDone.Subscribe([self](GameObject& c) {
    if (self) self->OnReset(c);
  });
}

void RaceManager::FixedUpdate() {
  if (!laidOut_) LayOut();
  if (!laidOut_) return;
  const float dt = Engine::Current().time().fixedDeltaTime;
  if (state_ == RaceState::Racing || state_ == RaceState::Complete) {
    for (Racer& r : racers_) Track(r, dt);
    raceTime_ += dt;
  } else if (state_ == RaceState::StartingGrid) {
    countdown_ -= dt;
    if (countdown_ <= 0) Go();
  }
  Publish();
}

void RaceManager::Go() {
  countdown_ = 0;
  state_ = RaceState::Racing;
  for (Racer& r : racers_) {
    if (!r.car) continue;
    r.last = r.car->transform().position();
    if (auto* c = r.car->GetComponent<vehicle::CarController>()) c->canControl = true;
  }
}

// The step just taken, from where the car was at the last one: gates, distance, recovery.
void RaceManager::Track(Racer& r, float dt) {
  GameObject* car = r.car.get();
  if (!car) return;
  Vector3 now = car->transform().position();
  Vector3 moved = now - r.last;
  moved.y = 0;
  r.stats.distanceDriven += moved.magnitude();
  if (!r.stats.finished) {
    LapCounter::Crossing c = r.laps.Move(r.last, now);
    r.stats.nextCheckpoint = r.laps.nextGate();
    if (c.what == LapCounter::Passed::Lap) {
      float at = raceTime_ + c.fraction * dt;
      float lap = at - r.stats.lapStart;
      r.stats.lapTimes.push_back(lap);
      r.stats.bestLap = r.stats.lapsDone == 0 ? lap : std::min(r.stats.bestLap, lap);
      r.stats.lapsDone = r.laps.laps();
      r.stats.lapStart = at;
      if (r.stats.lapsDone >= laps) Finish(r, at);
    }
  }
  r.last = now;
  if (!line_.empty()) {
    vehicle::RacingLine::Projection p = line_.Project(now, r.segment);
    if (r.segment < 0 || std::fabs(p.lateral) > offRoadDistance) p = line_.Project(now);
    r.segment = p.segment;
    r.stats.lineDistance = p.distance;
    Vector3 off = now - p.point;
    off.y = 0;
    r.offLine = off.magnitude();
  }
}

vehicle::Pose RaceManager::ResetPose(Vector3 near) const {
  if (line_.empty()) return {near, Quaternion::identity()};
  vehicle::RacingLine::Projection p = line_.Project(near);
  const auto& nodes = line_.points();
  Vector3 node = nodes[p.segment];
  Vector3 ahead = nodes[(p.segment + 1) % nodes.size()] - node;
  ahead.y = 0;
  return {node, Quaternion::LookRotation(ahead.normalized())};
}

// A car put back is where it is now: the move there is no driving and crosses no gate.
void RaceManager::OnReset(GameObject& car) {
  for (Racer& r : racers_) {
    if (r.car.get() != &car) continue;
    r.last = car.transform().position();
    r.segment = -1;
    ++r.stats.resets;
    if (r.stats.player) figures_->resetTimes.push_back(raceTime_);
  }
  Publish();
}

void RaceManager::Finish(Racer& r, float at) {
  r.stats.finished = true;
  r.stats.finishTime = at;
  // The car rolls to a stop: with control off the brakes hold.
  if (auto* c = r.car->GetComponent<vehicle::CarController>()) c->canControl = false;
  if (r.stats.player) state_ = RaceState::Complete;
  if (onRacerFinished) onRacerFinished(r.stats);
}

void RaceManager::Publish() {
  RaceFigures& f = *figures_;
  f.state = state_;
  f.trackNumber = trackNumber;
  f.car = carName;
  f.laps = laps;
  f.raceTime = raceTime_;
  f.player = racers_.front().stats;
}

}  // namespace racing
