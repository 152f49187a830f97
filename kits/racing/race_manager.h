// The race on one track: the player's car on the grid, control off until GO, laps through
// the checkpoints in order, lap times, the distance driven, and cars that the vehicle kit's
// recovery finds flipped, stuck or off the road put back on the racing line. The race set-up
// writes the track's containers; the race is laid out once they are there (at the manager's
// start, or the first step after).
//
// Hooks the game fills: `makePlayerCar` builds the player's car (the garage lives in the
// game), `onLaidOut` hears that the grid is set, `onRacerFinished` of each racer's last lap.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "kits/racing/lap_counter.h"
#include "kits/racing/race_state.h"
#include "kits/vehicle/pose.h"
#include "kits/vehicle/racing_line.h"
#include "platform/scene.h"

namespace vehicle {
class CarController;
}

namespace racing {

// What the run's summary shows of the race; kept apart so that it outlives the scene.
struct RaceFigures;

class RaceManager : public engine::Behaviour {
 public:
  // The stored setting read for the number of laps.
  static constexpr const char* kLapsKey = "Laps";

  // Written by the race set-up.
  engine::Ref<engine::GameObject> player;        // made by makePlayerCar when the manager wakes
  engine::Ref<engine::Transform> pathContainer;  // racing-line nodes in driving order
  engine::Ref<engine::Transform> spawnPointContainer;  // grid slots, slot 1 first
  engine::Ref<engine::Transform> checkpointContainer;  // in driving order, the last on the line

  // Builds the player's car at a pose. Without it the manager makes a plain car of the kit.
  std::function<engine::GameObject&(const vehicle::Pose&)> makePlayerCar;
  std::function<void(RaceManager&)> onLaidOut;
  std::function<void(const RacerStats&)> onRacerFinished;

  int laps = 3;             // the stored "Laps" replaces it when present
  float startDelay = 3;     // s from the grid to GO
  bool autopilot = false;   // the player's car is driven along the racing line
  float spawnLift = 0.05f;  // m above a spawn point a car is put down
  // Further than this from the racing line (m, level) a car is off the road: beyond the
  // barriers of any track whose line keeps inside its road.
  float offRoadDistance = 20;
  // What the summary calls the race.
  int trackNumber = 0;
  std::string carName;

  RaceState state() const { return state_; }
  bool laidOut() const { return laidOut_; }
  float raceTime() const { return raceTime_; }    // s since GO
  float countdown() const { return countdown_; }  // s left before GO
  const RacerStats& playerStats() const { return racers_.front().stats; }
  vehicle::CarController* playerController() const;
  const vehicle::RacingLine& racingLine() const { return line_; }
  const LapCounter& playerLaps() const { return racers_.front().laps; }

  // Where a car is put back: the racing-line node nearest it, of the two either side of it
  // the one behind, so that it never skips a checkpoint; heading along the line.
  vehicle::Pose ResetPose(engine::Vector3 near) const;

  RaceManager();
  void Awake() override;
  void Start() override;
  void FixedUpdate() override;

 private:
  struct Racer {
    engine::Ref<engine::GameObject> car;
    LapCounter laps;
    engine::Vector3 last;
    int segment = -1;   // of the racing line, last seen
    float offLine = 0;  // m from it, level, last seen
    RacerStats stats;
  };

  void LayOut();
  void Go();
  void Track(Racer& r, float dt);
  void Join(Racer& r);
  void OnReset(engine::GameObject& car);
  void Finish(Racer& r, float at);
  void Publish();

  RaceState state_ = RaceState::StartingGrid;
  bool laidOut_ = false;
  float countdown_ = 0;
  float raceTime_ = 0;
  vehicle::RacingLine line_;
  std::vector<Racer> racers_;
  std::shared_ptr<RaceFigures> figures_;
};

// m:ss.cc, as the display and the summary write race times.
std::string FormatRaceTime(float seconds);

}  // namespace racing
