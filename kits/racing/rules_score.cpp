// The race types ranked by score: speed traps and drifting.
#include <algorithm>
#include <cmath>
#include <string>

#include "kits/racing/race_manager.h"
#include "kits/racing/race_rules.h"
#include "kits/vehicle/car_controller.h"

namespace racing {

using namespace engine;

namespace {
double Tenths(float v) {
  return std::round(static_cast<double>(v) * 10.0) / 10.0;
}
std::string Whole(float v) {
  return std::to_string(static_cast<long>(std::lround(v)));
}
}  // namespace

// The score is the sum of the speeds through the traps: 180.4 and then 200.2 km/h make 380.6. Once
// the player has finished, later passes change neither the list nor the score.
void SpeedTrapRules::OnTrap(RaceManager& race, int racer, float kmh) {
  if (closed_) return;
  RacerStats& s = race.racers()[racer].stats;
  s.trapSpeeds.push_back(kmh);
  s.score += kmh;
}

void SpeedTrapRules::OnPlayerFinished(RaceManager& race) {
  // The order matters: scores are frozen first, then the racers are ranked, and only then is the
  // player's place read from that ranking.
  closed_ = true;
  race.Reorder();
  race.EndRace(race.PositionOf(0));
}

HudReading SpeedTrapRules::Reading(const RaceManager& race) const {
  const RacerStats& p = race.playerStats();
  std::string last = p.trapSpeeds.empty() ? "" : "LAST " + Whole(p.trapSpeeds.back()) + " KM/H";
  return {"SPEED TRAP", Whole(p.score), last};
}

void SpeedTrapRules::Describe(const RaceManager& race, Json& rule) const {
  Json traps = Json::array();
  for (int i = 0; i < race.racerCount(); ++i) {
    Json speeds = Json::array();
    for (float v : race.stats(i).trapSpeeds) speeds.push_back(Tenths(v));
    traps.push_back({{"racer", race.stats(i).name}, {"speeds", speeds}});
  }
  rule["trapSpeeds"] = traps;
}

// One fresh scorer per racer, at the racer's own index. Until this has run the list is empty, so
// OnStep scores nobody and scorer() returns null.
void DriftRules::OnGo(RaceManager& race) {
  scorers_.assign(race.racerCount(), DriftScorer{});
}

const DriftScorer* DriftRules::scorer(int racer) const {
  return racer >= 0 && racer < static_cast<int>(scorers_.size()) ? &scorers_[racer] : nullptr;
}

void DriftRules::OnStep(RaceManager& race, float dt) {
  if (closed_) return;
  for (int i = 0; i < race.racerCount() && i < static_cast<int>(scorers_.size()); ++i) {
    Racer& r = race.racers()[i];
    if (!r.stats.running() || !r.car) continue;
    float speed = r.velocity.magnitude();
    float slip = 0;
    if (r.stats.player) {
      // How far the car's path is off its heading.
      Vector3 f = r.car->transform().forward();
      f.y = 0;
      // At 1 m/s or less, or with the car pointing almost straight up or down, the angle would
      // mean little, so the slip stays 0.
      if (speed > 1 && f.sqrMagnitude() > 1e-6f) slip = Vector3::Angle(r.velocity, f);
    } else {
      // An opponent holds a slide in proportion to how much of the grip it plans on its
      // cornering uses.
      vehicle::CarController* c = r.controller.get();
      // Without a controller the grip is taken as 1 g. The floor of 0.1 on the planned share keeps
      // a tiny skill value from making every bend look like the limit.
      float grip = (c ? c->LateralGripEstimate() : 9.81f) * std::max(0.1f, r.skill.gripUse);
      float bend = std::fabs(race.racingLine().CurvatureAt(r.stats.lineDistance));
      // Speed squared times curvature is the sideways acceleration. At 20 m/s in a bend of 50 m
      // radius (0.02) that is 8 m/s², so a grip of 10 gives a use of 0.8, and a drift angle of 30
      // becomes a slip of 24.
      float use = grip > 0 ? std::min(1.0f, speed * speed * bend / grip) : 0;
      slip = r.skill.driftAngle * use;
    }
    scorers_[i].Step(slip, speed, dt);
    r.stats.score = scorers_[i].score();
  }
}

void DriftRules::OnLapsDone(RaceManager& race, int racer, float at) {
  // Bank comes before the score is read, so the stats are up to date when the base rule handles
  // the finish. After closing, the ranked score is left alone.
  if (racer < static_cast<int>(scorers_.size()) && !closed_) {
    scorers_[racer].Bank();
    race.racers()[racer].stats.score = scorers_[racer].score();
  }
  RaceRules::OnLapsDone(race, racer, at);
}

void DriftRules::Close(RaceManager& race) {
  if (closed_) return;
  for (int i = 0; i < static_cast<int>(scorers_.size()); ++i) {
    // Racers no longer running keep the score they have. The player is the exception, because this
    // is called from OnPlayerFinished, when the player may have stopped running.
    if (!race.stats(i).running() && !race.stats(i).player) continue;
    scorers_[i].Bank();
    race.racers()[i].stats.score = scorers_[i].score();
  }
  // From here on OnStep and OnLapsDone leave the scores unchanged, so the ranking made next stays
  // true to them.
  closed_ = true;
  race.Reorder();
}

void DriftRules::OnPlayerFinished(RaceManager& race) {
  Close(race);
  race.EndRace(race.PositionOf(0));
}

HudReading DriftRules::Reading(const RaceManager& race) const {
  const DriftScorer* s = scorer(0);
  std::string detail;
  if (s && s->sliding()) detail = "x" + std::to_string(s->combo()) + "  +" + Whole(s->slide());
  return {"DRIFT", Whole(race.playerStats().score), detail};
}

void DriftRules::Describe(const RaceManager&, Json& rule) const {
  Json combos = Json::array();
  for (const DriftScorer& s : scorers_) combos.push_back(s.bestCombo());
  rule["bestCombos"] = combos;
}

}  // namespace racing
