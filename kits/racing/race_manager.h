// The race on one track. The player's car and up to seven opponents on the grid in slot
// order (the player first), a 3-2-1-GO countdown with every car held until GO (the countdown
// waits while a full-screen advert covers the race), laps through
// the checkpoints in order, the order of the racers, lap times and best laps, the speed
// traps, cars that the vehicle kit's recovery finds flipped, stuck or off the road put back
// on the racing line, pause and resume, and leaving the race. What ends the race for the
// player is the race type's (race_rules.h): every race ends for the player exactly once,
// with EndRace(rank) or with the display's SetFailRace, never both.
//
// The race set-up writes the track's containers; the race is laid out once they are there
// (at the manager's start, or the first step after). The stored race settings ("RaceType",
// "AiDifficulty", "Opponents", "Laps") replace `setup` when the manager wakes.
//
// Hooks the game fills (each may be left empty; the kit's own part runs either way):
// `makePlayerCar` and `makeOpponentCar` build the cars (the garage lives in the game);
// `onLaidOut` hears that the grid is set, before it is shown (names may still change);
// `onEndRace(rank)` once when the player's race ends with a place; `onCalculateRaceRewards`
// when CalculateRaceRewards is called; `onPauseRace(paused)` on pausing and resuming;
// `onRacerFinished` of each racer's finish, the player's after its race has ended;
// `onNextRace` replaces what NextRace does; `onExitRace` hears the player leave by exit.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "kits/racing/driver_skill.h"
#include "kits/racing/lap_counter.h"
#include "kits/racing/race_distance.h"
#include "kits/racing/race_rules.h"
#include "kits/racing/race_state.h"
#include "kits/racing/race_type.h"
#include "kits/vehicle/pose.h"
#include "kits/vehicle/racing_line.h"
#include "platform/json.h"
#include "platform/scene.h"

namespace vehicle {
class CarController;
class PathDriver;
}  // namespace vehicle

namespace racing {

class RaceDisplay;
class RaceManager;

// The summary's race section: read from the race while it is there, kept from its last
// moment once it is gone.
struct RaceFigures {
  engine::Ref<RaceManager> live;
  engine::Json last = engine::Json::object();
};

// One car in the race and what the race keeps of it.
struct Racer {
  engine::Ref<engine::GameObject> car;
  engine::Ref<vehicle::CarController> controller;
  engine::Ref<vehicle::PathDriver> driver;  // opponents, and the player's on autopilot
  DriverSkill skill;
  LapCounter laps;
  LapCounter traps;  // the speed traps, in driving order from the start line
  engine::Vector3 last;
  engine::Vector3 velocity;  // level, over the last step
  int segment = -1;          // of the racing line, last seen
  float offLine = 0;         // m from it, level, last seen
  float lateral = 0;         // m right of it, last seen
  float wrongWay = 0;        // s it has been going the wrong way
  RacerStats stats;
};

// How the player's race ended.
struct PlayerResult {
  enum class Kind { None, Ended, Failed };
  Kind kind = Kind::None;
  int rank = 0;               // the place it ended in (also when it failed)
  std::string title, reason;  // of a failed race
};

class RaceManager : public engine::Behaviour {
 public:
  static constexpr const char* kLapsKey = RaceSetup::kLapsKey;
  static constexpr int kMostOpponents = 7;

  // Written by the race set-up.
  engine::Ref<engine::GameObject> player;        // made by makePlayerCar when the manager wakes
  engine::Ref<engine::Transform> pathContainer;  // racing-line nodes in driving order
  engine::Ref<engine::Transform> spawnPointContainer;  // grid slots, slot 1 first
  engine::Ref<engine::Transform> checkpointContainer;  // in driving order, the last on the line
  engine::Ref<engine::Transform> triggerContainer;     // the track's speed traps
  float customPace = 0.5f;  // the track's own opponents (Custom): 0 Easy .. 1 Hard
  float targetLapTime = 0;  // s a lap of the time trial; 0: the lap at 20 m/s

  RaceSetup setup;
  std::string playerName = "You";
  // Opponents' names in grid order; where the list runs short the kit names them.
  std::vector<std::string> opponentNames;

  std::function<engine::GameObject&(const vehicle::Pose&)> makePlayerCar;
  std::function<engine::GameObject&(int opponent, const vehicle::Pose&)> makeOpponentCar;
  std::function<void(RaceManager&)> onLaidOut;
  std::function<void(int rank)> onEndRace;
  std::function<void(int pos)> onCalculateRaceRewards;
  std::function<void(bool paused)> onPauseRace;
  std::function<void(const RacerStats&)> onRacerFinished;
  std::function<void()> onNextRace;
  std::function<void()> onExitRace;

  float startDelay = 3;         // s from the grid to GO
  bool autopilot = false;       // the player's car is driven by the Hard driver
  float autopilotThrottle = 1;  // the most throttle the autopilot opens
  float spawnLift = 0.05f;      // m above a spawn point a car is put down
  // Further than this from the racing line (m, level) a car is off the road: beyond the
  // barriers of any track whose line keeps inside its road.
  float offRoadDistance = 20;
  // Going against the racing line this long (s) a car is put back on it, facing the right way.
  float wrongWayDelay = 2.5f;
  float playerWrongWayDelay = 6;
  float giveUpDelay = 30;  // s after the last opponent is done
  // s between eliminations; 0: the race at 20 m/s shared out among the racers.
  float eliminationInterval = 0;
  float checkpointSpeed = 15;  // m/s a checkpoint race's time is given for
  float checkpointBonus = 5;   // s more at the start
  // Leaving the race: exit to `exitScene`, next to `nextScene` (or exit when there is none).
  std::string exitScene;
  std::string nextScene;
  bool allowExit = true, allowRestart = true, allowNext = true;
  // What the summary calls the race.
  int trackNumber = 0;
  std::string carName;

  RaceState state() const { return state_; }
  bool laidOut() const { return laidOut_; }
  float raceTime() const { return raceTime_; }    // s since GO
  float countdown() const { return countdown_; }  // s left before GO
  int laps() const { return laps_; }              // to race
  RaceType type() const { return setup.type; }
  const RaceRules& rules() const { return *rules_; }
  RaceRules& rules() { return *rules_; }
  int racerCount() const { return static_cast<int>(racers_.size()); }
  int opponentCount() const { return racerCount() - 1; }
  const RacerStats& stats(int racer) const { return racers_[racer].stats; }
  const RacerStats& playerStats() const { return racers_.front().stats; }
  // Racer indices, first place first.
  const std::vector<int>& order() const { return order_; }
  const PlayerResult& result() const { return result_; }
  // This race set a new best lap for the track.
  bool newBest() const { return newBest_; }
  vehicle::CarController* playerController() const;
  const vehicle::RacingLine& racingLine() const { return line_; }
  const RaceDistance& distance() const { return distance_; }
  const LapCounter& playerLaps() const { return racers_.front().laps; }
  // The player has been going the wrong way for a moment (the display warns).
  bool playerWrongWay() const { return racers_.front().wrongWay > 0.5f; }
  // The time trial's target: the per-lap target times the laps.
  float targetTime() const;
  // The scene whose best lap this race keeps ("BestTime" + its name).
  const std::string& sceneName() const { return sceneName_; }
  RaceDisplay* display() const { return display_.get(); }
  // The summary's race section as the race stands.
  engine::Json SummaryJson() const;

  // Where a car is put back: the racing-line node nearest it, of the two either side of it
  // the one behind, so that it never skips a checkpoint; heading along the line.
  vehicle::Pose ResetPose(engine::Vector3 near) const;
  // Names the racer on grid slot `slot` (0 the player's); before the grid is shown.
  void SetRacerName(int slot, const std::string& name);
  // Keeps the race on the grid (no countdown) while the game shows something else.
  void HoldGrid(bool hold) { holdGrid_ = hold; }

  // The pause button and the pause keys: racing (or out, or watching) <-> paused; nothing on
  // the grid or once the race is complete.
  void PauseRace();
  // The player's race ends with a place: called once by the kit (a second call, or one after
  // a failed race, does nothing).
  void EndRace(int rank);
  // Pays and shows the reward of a place: the game's (onCalculateRaceRewards).
  void CalculateRaceRewards(int pos);
  void ExitRace();
  void RestartRace();
  void NextRace();

  // For the race rules.
  std::vector<Racer>& racers() { return racers_; }
  const std::vector<Racer>& racers() const { return racers_; }
  // The racer has done its race at race time `at`: control off, the car rolls to a stop.
  void FinishRacer(int racer, float at);
  // The racer is out of the race; the player's race fails with this title and reason.
  void KnockOut(int racer, const std::string& title, const std::string& reason);
  // The player's race fails (the display's SetFailRace), once.
  void FailRace(const std::string& title, const std::string& reason);
  // The player is out of the race, its result still to be given (the give-up rule).
  void RetirePlayer();
  void Reorder();
  int runningCount() const;
  int PositionOf(int racer) const { return racers_[racer].stats.position; }

  RaceManager();
  ~RaceManager() override;
  void Awake() override;
  void Start() override;
  void Update() override;
  void FixedUpdate() override;
  void OnDestroy() override;

 private:
  friend class RaceDisplay;
  void AddRacer(engine::GameObject& car, const std::string& name, bool isPlayer);
  void LayOut();
  void Go();
  // What a car's move crossed within a step, at race time `at`.
  struct Crossed {
    int racer;
    float at;
    int gate;   // the checkpoint passed
    bool lap;   // it was the start line, ending a lap
    bool trap;  // a speed trap instead, at `kmh`
    float kmh;
  };
  void TrackAll(float dt);
  void Move(int racer, float dt, std::vector<Crossed>& crossed);
  void Lap(int racer, float at);
  void WatchDirection(int racer, float dt);
  void Steer();
  void Join(Racer& r);
  void OnReset(engine::GameObject& car);
  void CheckGiveUp(float dt);
  bool CoveredByAd() const;
  void Resume();
  void LeaveTo(const std::string& scene);

  RaceState state_ = RaceState::StartingGrid;
  RaceState pausedFrom_ = RaceState::Racing;
  float volumeBeforePause_ = 1;
  bool laidOut_ = false;
  bool holdGrid_ = false;
  float countdown_ = 0;
  float raceTime_ = 0;
  float giveUpTimer_ = 0;
  int laps_ = 3;
  bool newBest_ = false;
  std::string sceneName_;
  vehicle::RacingLine line_;
  RaceDistance distance_;
  std::vector<Racer> racers_;
  std::vector<int> order_;
  std::vector<std::pair<float, float>> room_;  // road left and right of each line node
  std::vector<float> playerResets_;            // race times the player's car was put back
  std::unique_ptr<RaceRules> rules_;
  PlayerResult result_;
  engine::Ref<RaceDisplay> display_;
  std::shared_ptr<RaceFigures> figures_;
};

// m:ss.cc, as the display and the summary write race times.
std::string FormatRaceTime(float seconds);

}  // namespace racing
