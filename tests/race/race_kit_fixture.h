// The racing kit on a round test track, its cars carried by the test instead of driven: each
// step every car is put where its script says (metres along the loop, metres to the right,
// how far its heading turns from the road's), so that only the race's own counting, ordering
// and rules are tested. The track is a circle of 100 m radius from the start line at the
// origin, heading +z and turning right; four checkpoints a quarter lap apart, the last on the
// start line; two speed traps; eight grid slots behind the line.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "app/scenes/race_display_layout.h"
#include "kits/racing/race_display.h"
#include "kits/racing/race_manager.h"
#include "kits/vehicle/vehicle_recovery.h"
#include "platform/audio.h"
#include "platform/engine.h"
#include "platform/physics.h"
#include "platform/time.h"
#include "platform/ui_widgets.h"
#include "support/world.h"

namespace race_kit_test {

using namespace engine;
using racing::RaceManager;
using racing::RaceState;
using racing::RaceType;

inline constexpr float kRadius = 100;
inline constexpr float kStep = 0.02f;
inline constexpr float kTrapA = 100, kTrapB = 400;

inline Vector3 OnLoop(float d, float lateral = 0) {
  float a = d / kRadius;
  Vector3 p{kRadius - kRadius * std::cos(a), 0, kRadius * std::sin(a)};
  Vector3 right{std::cos(a), 0, -std::sin(a)};
  return p + right * lateral;
}
inline Vector3 AlongLoop(float d) {
  float a = d / kRadius;
  return {std::sin(a), 0, std::cos(a)};
}
inline float LoopLength() {
  return 2 * Mathf::PI * kRadius;
}

class RaceKitTest : public testing_support::WorldTest {
 protected:
  struct Carried {
    float at = 0;       // m along the loop
    float lateral = 0;  // m right of it
    float speed = 0;    // m/s once the race runs
    float yaw = 0;      // degrees the heading turns right of the road's
    // When set, the speed wherever the car is (m along the loop), in place of `speed`.
    std::function<float(float at)> pace;
  };

  // The race of `type` with `opponents`, after `configure` has set the manager up as a scene
  // would (before it wakes). Nothing of the race is stored: the manager's own setup is raced.
  void Build(RaceType type, int opponents, int laps,
             std::function<void(RaceManager&)> configure = nullptr, bool fullDisplay = false) {
    engine().catalogue().Add("KitRace", [=, this] {
      GameObject& root = GameObject::Create("Track");
      auto container = [&root](const std::string& name) -> Transform& {
        GameObject& c = GameObject::Create(name);
        c.transform().SetParent(&root.transform(), false);
        return c.transform();
      };
      Transform& path = container("TrackPath");
      for (float d = 0; d < LoopLength() - 1; d += 2) {
        GameObject& n = GameObject::Create("Node");
        n.transform().SetParent(&path, false);
        n.transform().SetPosition(OnLoop(d));
      }
      auto gate = [](Transform& parent, const std::string& name, float d) {
        GameObject& g = GameObject::Create(name);
        g.transform().SetParent(&parent, false);
        g.transform().SetPositionAndRotation(OnLoop(d), Quaternion::LookRotation(AlongLoop(d)));
        auto& box = g.AddComponent<BoxCollider>();
        box.isTrigger = true;
        box.size = {20, 4, 2};
      };
      Transform& checkpoints = container("CheckPoints");
      for (int k = 1; k <= 4; ++k)
        gate(checkpoints, "CheckPoint" + std::to_string(k), LoopLength() * k / 4);
      Transform& traps = container("TriggerPoints");
      gate(traps, "SpeedTrap1", kTrapA);
      gate(traps, "SpeedTrap2", kTrapB);
      Transform& spawns = container("SpawnPoints");
      for (int slot = 0; slot < 8; ++slot) {
        GameObject& s = GameObject::Create("SpawnPoint" + std::to_string(slot + 1));
        s.transform().SetParent(&spawns, false);
        float d = SlotDistance(slot);
        s.transform().SetPositionAndRotation(OnLoop(d, slot % 2 ? 3.0f : -3.0f),
                                             Quaternion::LookRotation(AlongLoop(d)));
      }

      GameObject& raceObject = GameObject::Create("RaceManager");
      auto& race = raceObject.AddComponent<RaceManager>();
      race.pathContainer = &path;
      race.checkpointContainer = &checkpoints;
      race.triggerContainer = &traps;
      race.spawnPointContainer = &spawns;
      race.setup.type = type;
      race.setup.opponents = opponents;
      race.setup.laps = laps;
      race.spawnLift = 0;
      race.exitScene = "KitRace";
      race.makePlayerCar = [](const vehicle::Pose& pose) -> GameObject& {
        return Plain("Car0", pose);
      };
      race.makeOpponentCar = [](int k, const vehicle::Pose& pose) -> GameObject& {
        return Plain("Car" + std::to_string(k + 1), pose);
      };
      race.onEndRace = [this](int rank) { ends_.push_back(rank); };
      racing::RaceDisplay* shown = nullptr;
      if (fullDisplay) {
        GameObject& canvas = GameObject::Create("RaceCanvas");
        UI::Rect(canvas, {0, 0}, {kReferenceWidth, kReferenceHeight}).Stretch();
        canvas.AddComponent<Canvas>();
        shown = &content::BuildRaceDisplay(canvas, race);
      } else {
        GameObject& displayObject = GameObject::Create("RaceDisplay");
        shown = &displayObject.AddComponent<racing::RaceDisplay>();
        shown->race = &race;
      }
      racing::RaceDisplay& display = *shown;
      display.onSetFailRace = [this](const std::string& title, const std::string& reason) {
        fails_.push_back(title + ": " + reason);
      };
      if (configure) configure(race);
    });
    ASSERT_TRUE(engine().StartScene("KitRace"));
    Frames(1);
    ASSERT_NE(Race(), nullptr);
    ASSERT_TRUE(Race()->laidOut());
    cars_.assign(Race()->racerCount(), Carried{});
    for (int i = 0; i < Race()->racerCount(); ++i) {
      cars_[i].at = SlotDistance(i);
      cars_[i].lateral = i % 2 ? 3.0f : -3.0f;
    }
  }

  static float SlotDistance(int slot) { return -8.0f - 7.0f * slot; }

  static GameObject& Plain(const std::string& name, const vehicle::Pose& pose) {
    GameObject& car = GameObject::Create(name);
    car.transform().SetPositionAndRotation(pose.position, pose.rotation);
    car.AddComponent<vehicle::VehicleRecovery>();
    return car;
  }

  RaceManager* Race() { return FindObjectOfType<RaceManager>(); }
  const racing::RacerStats& Stats(int i) { return Race()->stats(i); }
  GameObject& CarOf(int i) { return *Race()->racers()[i].car; }

  // One physics step: the cars first carried to where their scripts put them.
  void Step() {
    if (Race()->state() != RaceState::StartingGrid && Race()->state() != RaceState::Paused)
      for (Carried& c : cars_) c.at += (c.pace ? c.pace(c.at) : c.speed) * kStep;
    for (int i = 0; i < static_cast<int>(cars_.size()); ++i) Put(i);
    engine().Frame(kStep);
  }
  void Steps(int n) {
    for (int k = 0; k < n; ++k) Step();
  }
  void Seconds(float s) { Steps(static_cast<int>(std::lround(s / kStep))); }
  void ToGo() {
    while (Race()->state() == RaceState::StartingGrid) Step();
  }
  // Steps until `done` or `limit` seconds of race time.
  void RunUntil(const std::function<bool()>& done, float limit = 600) {
    while (!done() && Race()->raceTime() < limit) Step();
  }
  void Put(int i) {
    const Carried& c = cars_[i];
    if (i >= Race()->racerCount()) return;  // a race built again, not laid out yet
    GameObject* car = Race()->racers()[i].car.get();
    if (!car || !car->activeSelf()) return;
    Quaternion heading = Quaternion::LookRotation(AlongLoop(c.at)) * Quaternion::Euler(0, c.yaw, 0);
    car->transform().SetPositionAndRotation(OnLoop(c.at, c.lateral), heading);
  }
  // Racer names in race order.
  std::vector<int> Order() { return Race()->order(); }

  std::vector<Carried> cars_;
  std::vector<int> ends_;
  std::vector<std::string> fails_;
};

}  // namespace race_kit_test
