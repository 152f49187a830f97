// What each race type adds to a race: how many laps it runs, what ends it for the player and
// with which result, and what the head-up display and the summary show of it. The race
// manager counts laps, gates and speed traps and keeps the order; it tells the rules of each
// moment and the rules answer through the manager (finish a racer, knock one out, end or
// fail the player's race).
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "kits/racing/drift_scorer.h"
#include "kits/racing/race_type.h"
#include "platform/json.h"

namespace racing {

class RaceManager;

// A reading of the head-up display: "TIME LEFT" "12.4", say, with a smaller line beneath.
struct HudReading {
  std::string caption, value, detail;
};

class RaceRules {
 public:
  virtual ~RaceRules() = default;
  virtual RaceType type() const = 0;
  // The laps to race, from the stored laps and the number of racers.
  virtual int Laps(int laps, int racers) const;
  virtual bool RankedByScore() const { return false; }

  virtual void OnGo(RaceManager&) {}
  // Each physics step while the race runs, after every racer has moved.
  virtual void OnStep(RaceManager&, float) {}
  // Racer `racer` passed checkpoint `gate` (the last one is the start line) at race time `at`.
  virtual void OnGate(RaceManager&, int /*racer*/, int /*gate*/, float /*at*/) {}
  virtual void OnLap(RaceManager&, int /*racer*/, float /*at*/) {}
  virtual void OnTrap(RaceManager&, int /*racer*/, float /*kmh*/) {}
  // A racer has driven every lap: it finishes.
  virtual void OnLapsDone(RaceManager& race, int racer, float at);
  // The player finished: the race ends with the place it finished in.
  virtual void OnPlayerFinished(RaceManager& race);
  // Every opponent has been done for a while and the player is still out there: it is out of
  // the race, and its race ends with the place that leaves it (the last of those still in).
  virtual void OnPlayerGaveUp(RaceManager& race);

  virtual HudReading Reading(const RaceManager&) const { return {}; }
  // What the summary's "rule" shows of the type's own working.
  virtual void Describe(const RaceManager&, engine::Json& rule) const;
};

std::unique_ptr<RaceRules> MakeRaceRules(RaceType type);

class CircuitRules : public RaceRules {
 public:
  RaceType type() const override { return RaceType::Circuit; }
};

// At the end of each lap the last racer still running is knocked out: once all but one of
// them have finished lap k, the one who has not is out. One lap per opponent, so that the
// last lap leaves one racer, the winner. Alone on the track the stored laps are raced.
class LapKnockoutRules : public RaceRules {
 public:
  RaceType type() const override { return RaceType::LapKnockout; }
  int Laps(int laps, int racers) const override;
  void OnLap(RaceManager& race, int racer, float at) override;
  HudReading Reading(const RaceManager& race) const override;
  void Describe(const RaceManager& race, engine::Json& rule) const override;

 private:
  struct Out {
    int racer, lap;
  };
  std::vector<Out> out_;
};

// Every `interval` seconds the last racer still running is eliminated, until one is left,
// who wins. Once a racer has driven every lap the laps have run out: no more eliminations,
// and the rest is the finishing order.
class EliminationRules : public RaceRules {
 public:
  RaceType type() const override { return RaceType::Elimination; }
  void OnGo(RaceManager& race) override;
  void OnStep(RaceManager& race, float dt) override;
  HudReading Reading(const RaceManager& race) const override;
  void Describe(const RaceManager& race, engine::Json& rule) const override;
  float untilNext() const { return untilNext_; }

 private:
  struct Out {
    int racer;
    float at;
  };
  float interval_ = 30;
  float untilNext_ = 0;
  bool stopped_ = false;
  std::vector<Out> out_;
};

// Against the clock: finishing within the target is first place; the clock passing the
// target before the finish fails the race.
class TimeTrialRules : public RaceRules {
 public:
  RaceType type() const override { return RaceType::TimeTrial; }
  void OnStep(RaceManager& race, float dt) override;
  void OnPlayerFinished(RaceManager& race) override;
  void OnPlayerGaveUp(RaceManager& race) override;
  HudReading Reading(const RaceManager& race) const override;
  void Describe(const RaceManager& race, engine::Json& rule) const override;

 private:
  void Miss(RaceManager& race);
};

// A countdown the player's every checkpoint extends by the time the next section takes at
// the reference speed; running out fails the race. The finish ranks by finishing order.
class CheckpointsRules : public RaceRules {
 public:
  RaceType type() const override { return RaceType::Checkpoints; }
  void OnGo(RaceManager& race) override;
  void OnStep(RaceManager& race, float dt) override;
  void OnGate(RaceManager& race, int racer, int gate, float at) override;
  HudReading Reading(const RaceManager& race) const override;
  void Describe(const RaceManager& race, engine::Json& rule) const override;
  float timeLeft() const { return timeLeft_; }

 private:
  float timeLeft_ = 0;
  int extensions_ = 0;
};

// The speed at each trap adds to a racer's score (km/h); the player's finish ends the
// scoring and ranks everyone by score.
class SpeedTrapRules : public RaceRules {
 public:
  RaceType type() const override { return RaceType::SpeedTrap; }
  bool RankedByScore() const override { return true; }
  void OnTrap(RaceManager& race, int racer, float kmh) override;
  void OnPlayerFinished(RaceManager& race) override;
  HudReading Reading(const RaceManager& race) const override;
  void Describe(const RaceManager& race, engine::Json& rule) const override;

 private:
  bool closed_ = false;
};

// Drift points: the player's from its car's slip angle and speed, each opponent's from a
// model of its driving (the share of the grip it plans on that its cornering uses, times the
// angle its skill holds). The laps done, everyone is ranked by score.
class DriftRules : public RaceRules {
 public:
  RaceType type() const override { return RaceType::Drift; }
  bool RankedByScore() const override { return true; }
  void OnGo(RaceManager& race) override;
  void OnStep(RaceManager& race, float dt) override;
  void OnLapsDone(RaceManager& race, int racer, float at) override;
  void OnPlayerFinished(RaceManager& race) override;
  HudReading Reading(const RaceManager& race) const override;
  void Describe(const RaceManager& race, engine::Json& rule) const override;
  const DriftScorer* scorer(int racer) const;

 private:
  void Close(RaceManager& race);
  std::vector<DriftScorer> scorers_;
  bool closed_ = false;
};

}  // namespace racing
