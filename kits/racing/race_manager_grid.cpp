// Setting the race up: the race settings, the player's car, the track's racing line, gates and
// speed traps, and the opponents on the grid.
#include <algorithm>
#include <cmath>

#include "kits/racing/line_room.h"
#include "kits/racing/race_display.h"
#include "kits/racing/race_manager.h"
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

namespace racing {

using namespace engine;

namespace {

// Gates are as wide as the checkpoint's trigger, or this when it has none.
constexpr float kDefaultGateHalfWidth = 12;

// Direct children only, in child order; no container gives an empty list.
std::vector<Vector3> Children(const Ref<Transform>& parent) {
  std::vector<Vector3> out;
  if (!parent) return out;
  for (Transform* c : parent->children()) out.push_back(c->position());
  return out;
}

std::vector<Gate> GatesOf(const Ref<Transform>& container) {
  std::vector<Gate> gates;
  if (!container) return gates;
  for (Transform* c : container->children()) {
    Gate g{c->position(), c->forward(), kDefaultGateHalfWidth};
    // The box's size is local, so the world scale counts too: a box 10 wide on a child scaled 3
    // gives a half width of 15.
    if (auto* box = c->GetComponent<BoxCollider>())
      g.halfWidth = box->size.x * 0.5f * c->lossyScale().x;
    gates.push_back(g);
  }
  return gates;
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

// The kit's own opponents, told apart by colour, when the game makes none.
const Color kRivalPaints[] = {
    {0.15f, 0.35f, 0.85f, 1}, {0.95f, 0.75f, 0.1f, 1}, {0.2f, 0.7f, 0.3f, 1}, {0.6f, 0.2f, 0.7f, 1},
    {0.95f, 0.45f, 0.1f, 1},  {0.1f, 0.7f, 0.75f, 1},  {0.9f, 0.9f, 0.9f, 1}};

}  // namespace

// Readies the settings and the player's car; the track and the opponents wait for LayOut. racers_
// must already hold the player's entry, at index 0, where the rest of the race looks for it.
void RaceManager::Awake() {
  // The stored settings are read before the limits are applied, so they are held to them too: 0
  // laps become 1, and -2 opponents become 0.
  setup = setup.WithStoredSettings();
  setup.laps = std::max(1, setup.laps);
  setup.opponents = std::clamp(setup.opponents, 0, kMostOpponents);
  rules_ = MakeRaceRules(setup.type);
  // Provisional, until LayOut asks the rules with the number of racers known.
  laps_ = setup.laps;
  countdown_ = startDelay;
  sceneName_ = Engine::Current().activeSceneName();

  Racer& r = racers_.front();
  vehicle::Pose holding{transform().position(), transform().rotation()};
  GameObject* car = nullptr;
  if (makePlayerCar) {
    car = &makePlayerCar(holding);
  } else {
    vehicle::CarBuild build;
    build.name = "PlayerCar";
    build.player = true;
    build.pose = holding;
    car = &vehicle::BuildCar(build);
  }
  r.car = car;
  r.controller = car->GetComponent<vehicle::CarController>();
  r.stats.name = playerName;
  player = r.car;
  if (carName.empty()) carName = car->name;
  r.stats.car = carName;
  // No driving before GO.
  if (r.controller) r.controller->canControl = false;

  figures_->live = this;
  // The summary may ask for this section after the manager is gone, so the callback shares
  // ownership of the figures and does not hold the manager. While the manager lives each call
  // refreshes `last`; afterwards the last reading is given.
  std::shared_ptr<RaceFigures> figures = figures_;
  Engine::Current().GetService<RunSummary>().AddSection("race", [figures] {
    if (RaceManager* race = figures->live.get()) figures->last = race->SummaryJson();
    return figures->last;
  });
}

void RaceManager::Start() {
  // A second layout would add the opponents again.
  if (!laidOut_) LayOut();
}

void RaceManager::AddRacer(GameObject& car, const std::string& name, bool isPlayer) {
  Racer r;
  r.car = &car;
  r.controller = car.GetComponent<vehicle::CarController>();
  r.stats.name = name;
  r.stats.car = car.name;
  r.stats.player = isPlayer;
  // Counted before the entry goes in: with only the player there, the first opponent gets slot 1.
  r.stats.slot = racerCount();
  racers_.push_back(std::move(r));
}

void RaceManager::LayOut() {
  // laidOut_ stays false here, so LayOut can be called again once the containers are set.
  if (!spawnPointContainer || !pathContainer || !checkpointContainer) return;
  laidOut_ = true;
  line_ = vehicle::RacingLine(Children(pathContainer));
  room_.clear();
  for (Transform* node : pathContainer->children()) {
    auto* room = node->GetComponent<LineRoom>();
    // A node without a LineRoom sets no practical limit. There is one entry per child, so that
    // Steer can index the room by line segment.
    room_.push_back(room ? std::pair{room->left, room->right} : std::pair{1e9f, 1e9f});
  }
  std::vector<Gate> gates = GatesOf(checkpointContainer);
  distance_ = RaceDistance(line_, gates);

  // The traps in the order a lap meets them, from the start line.
  std::vector<Gate> traps = GatesOf(triggerContainer);
  if (!line_.empty()) {
    auto along = [this](const Gate& g) {
      // On a 1000 m line with the start at 900, a trap at 950 comes to 50 and one at 100 wraps
      // from -800 to 200, so the first is met first.
      return line_.Wrap(line_.Project(g.centre).distance - distance_.startLine());
    };
    std::stable_sort(traps.begin(), traps.end(),
                     [&](const Gate& a, const Gate& b) { return along(a) < along(b); });
  }

  const int slots = spawnPointContainer->childCount();
  auto slotPose = [this](int slot) {
    Transform* t = spawnPointContainer->GetChild(slot);
    return vehicle::Pose{t->position() + Vector3{0, spawnLift, 0}, t->rotation()};
  };
  if (slots > 0 && racers_.front().car) PlaceCar(*racers_.front().car, slotPose(0));

  // One slot is the player's: four slots hold at most three opponents, and no slots gives 0 and
  // not -1.
  const int opponents = std::min(setup.opponents, std::max(0, slots - 1));
  const DriverSkill skill = DriverSkill::For(setup.difficulty, customPace);
  for (int k = 0; k < opponents; ++k) {
    vehicle::Pose pose = slotPose(k + 1);
    GameObject* car = nullptr;
    if (makeOpponentCar) {
      car = &makeOpponentCar(k, pose);
    } else {
      vehicle::CarBuild build;
      build.name = "Rival" + std::to_string(k + 1);
      // The seven paints repeat: the eighth car has the first one's colour.
      build.paint = kRivalPaints[k % std::size(kRivalPaints)];
      build.pose = pose;
      car = &vehicle::BuildCar(build);
    }
    PlaceCar(*car, pose);
    // A missing or empty name falls back: with two names given, the third opponent is "Rival 3".
    std::string name = k < static_cast<int>(opponentNames.size()) && !opponentNames[k].empty()
                           ? opponentNames[k]
                           : "Rival " + std::to_string(k + 1);
    AddRacer(*car, name, false);
    racers_.back().skill = skill;
  }
  // After the last AddRacer, because a lap knockout takes its laps from the number of racers.
  laps_ = rules_->Laps(setup.laps, racerCount());

  for (int i = 0; i < racerCount(); ++i) {
    Racer& r = racers_[i];
    r.laps = LapCounter(gates);
    r.traps = LapCounter(traps);
    Join(r);
    GameObject* car = r.car.get();
    if (!car) continue;
    if (r.controller) r.controller->canControl = false;
    // Without this the first Move would count the way here from the old position as driving.
    r.last = car->transform().position();
    bool driven = !r.stats.player || autopilot;
    if (!driven || line_.empty()) continue;
    if (r.stats.player) {
      // The driver takes the player's place at the same controls.
      if (auto* hands = car->GetComponent<vehicle::PlayerCarInput>()) hands->SetEnabled(false);
      // The autopilot's pace does not follow the difficulty; its throttle is capped by
      // autopilotThrottle.
      r.skill = DriverSkill::ForPace(1);
      r.skill.throttle = std::min(r.skill.throttle, autopilotThrottle);
    }
    auto* driver = car->GetComponent<vehicle::PathDriver>();
    if (!driver) driver = &car->AddComponent<vehicle::PathDriver>();
    driver->SetPath(line_.points());
    r.skill.ApplyTo(*driver, r.controller ? r.controller->tuning.topSpeed : 60.0f);
    r.driver = driver;
  }
  // Where each stands on the grid.
  for (int i = 0; i < racerCount(); ++i) {
    Racer& r = racers_[i];
    if (line_.empty() || !r.car) continue;
    // Searches the whole line, and the segment found is where Move starts its own search from.
    vehicle::RacingLine::Projection p = line_.Project(r.last);
    r.segment = p.segment;
    r.stats.lineDistance = p.distance;
    r.stats.progress = distance_.Progress(0, 0, p.distance);
  }
  // The positions are set before onLaidOut runs, so the callback sees the grid order.
  Reorder();
  if (onLaidOut) onLaidOut(*this);
}

// The kit's recovery watches each car; the race says where it goes and when it is off the road.
void RaceManager::Join(Racer& r) {
  GameObject* car = r.car.get();
  auto* recovery = car ? car->GetComponent<vehicle::VehicleRecovery>() : nullptr;
  if (!recovery) return;
  // The callbacks live on the car and may outlast the manager, so they hold a Ref and test it
  // before use.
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

vehicle::Pose RaceManager::ResetPose(Vector3 near) const {
  if (line_.empty()) return {near, Quaternion::identity()};
  vehicle::RacingLine::Projection p = line_.Project(near);
  const auto& nodes = line_.points();
  // The start of the nearest segment, not the nearest point on it.
  Vector3 node = nodes[p.segment];
  // The line is closed: with ten nodes, a car at node 9 looks towards node 0.
  Vector3 ahead = nodes[(p.segment + 1) % nodes.size()] - node;
  ahead.y = 0;
  return {node, Quaternion::LookRotation(ahead.normalized())};
}

// A car put back is where it is now: the move there is no driving and crosses no gate.
void RaceManager::OnReset(GameObject& car) {
  for (Racer& r : racers_) {
    if (r.car.get() != &car) continue;
    r.last = car.transform().position();
    // -1 makes Move search the whole line again, as the old segment may be far away.
    r.segment = -1;
    ++r.stats.resets;
    if (r.stats.player) playerResets_.push_back(raceTime_);
  }
}

}  // namespace racing
