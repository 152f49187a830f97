// The race types against the clock: a target time, and a countdown checkpoints extend.
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "kits/racing/race_manager.h"
#include "kits/racing/race_rules.h"

namespace racing {

using engine::Json;

namespace {
// Rounds to thousandths in double, so 12.3456 is reported as 12.346 without the stray digits a
// float would carry.
double Ms(float seconds) {
  return std::round(static_cast<double>(seconds) * 1000.0) / 1000.0;
}
}  // namespace

void TimeTrialRules::Miss(RaceManager& race) {
  race.FailRace("TIME UP", "The target was " + FormatRaceTime(race.targetTime()));
}

// Ends the race as soon as the target has passed, without waiting for the finish line. A time
// equal to the target is not yet a miss, which agrees with OnPlayerFinished.
void TimeTrialRules::OnStep(RaceManager& race, float) {
  if (race.playerStats().running() && race.raceTime() > race.targetTime()) Miss(race);
}

void TimeTrialRules::OnPlayerFinished(RaceManager& race) {
  if (race.playerStats().finishTime <= race.targetTime())
    race.EndRace(1);
  else
    Miss(race);
}

void TimeTrialRules::OnPlayerGaveUp(RaceManager& race) {
  race.RetirePlayer();
  Miss(race);
}

HudReading TimeTrialRules::Reading(const RaceManager& race) const {
  const RacerStats& p = race.playerStats();
  // The countdown stops at the finish time: with a target of 90 s and a finish at 84.5 s it keeps
  // showing 5.5 s.
  float at = p.finished ? p.finishTime : race.raceTime();
  return {"TARGET", FormatRaceTime(std::max(0.0f, race.targetTime() - at)),
          "TO BEAT " + FormatRaceTime(race.targetTime())};
}

void TimeTrialRules::Describe(const RaceManager& race, Json& rule) const {
  const RacerStats& p = race.playerStats();
  rule["targetTime"] = Ms(race.targetTime());
  rule["beaten"] = p.finished && p.finishTime <= race.targetTime();
}

void CheckpointsRules::OnGo(RaceManager& race) {
  const RaceDistance& d = race.distance();
  // Measured from where the player stands at the start, and never negative. With a bonus of 10 s,
  // 200 m to the first gate and a checkpoint speed of 25 m/s, the clock starts at 18 s. The speed
  // is held to at least 1 m/s so the division stays finite.
  float toFirst = std::max(0.0f, d.GateDistance(0) - race.playerStats().progress);
  timeLeft_ = race.checkpointBonus + toFirst / std::max(1.0f, race.checkpointSpeed);
}

// Racer 0 is the player; gates passed by the others add no time.
void CheckpointsRules::OnGate(RaceManager& race, int racer, int gate, float) {
  if (racer != 0 || !race.playerStats().running()) return;
  const RaceDistance& d = race.distance();
  int gates = race.racers().front().laps.gateCount();
  // The section from this gate to the next; after the start line comes the first gate.
  float section =
      gate + 1 >= gates ? d.GateDistance(0) : d.GateDistance(gate + 1) - d.GateDistance(gate);
  // With gates at 300, 700 and 1000 m and a speed of 20 m/s, gate 0 adds 400 m worth, or 20 s, and
  // gate 2, the last, adds 300 m worth, or 15 s. Time still left is carried over.
  timeLeft_ += section / std::max(1.0f, race.checkpointSpeed);
  ++extensions_;
}

void CheckpointsRules::OnStep(RaceManager& race, float dt) {
  if (!race.playerStats().running()) return;
  timeLeft_ -= dt;
  if (timeLeft_ > 0) return;
  // Reading clamps for itself, but Describe reports this value directly, so the overshoot of the
  // last step is dropped here.
  timeLeft_ = 0;
  race.FailRace("TIME UP", "Out of time before checkpoint " +
                               std::to_string(race.playerStats().nextCheckpoint + 1));
}

HudReading CheckpointsRules::Reading(const RaceManager&) const {
  char text[16];
  std::snprintf(text, sizeof text, "%.1f", std::max(0.0f, timeLeft_));
  return {"TIME LEFT", text, "CHECKPOINTS ADD TIME"};
}

void CheckpointsRules::Describe(const RaceManager&, Json& rule) const {
  rule["timeLeft"] = Ms(timeLeft_);
  rule["extensions"] = extensions_;
}

}  // namespace racing
