// The summary's race section.
#include <cmath>

#include "kits/racing/race_manager.h"

namespace racing {

using namespace engine;

namespace {

// Rounds to three decimals in double, so that the summary shows 83.457 and not the float's tail of
// digits.
double Ms(float seconds) {
  return std::round(static_cast<double>(seconds) * 1000.0) / 1000.0;
}

const char* ResultName(PlayerResult::Kind kind) {
  switch (kind) {
    case PlayerResult::Kind::Ended:
      return "ended";
    case PlayerResult::Kind::Failed:
      return "failed";
    case PlayerResult::Kind::None:
      break;
  }
  return "none";
}

}  // namespace

// Called from the summary callback set up in Awake, possibly before the race has begun, so times
// and ranks that do not exist yet are written as null and not 0.
Json RaceManager::SummaryJson() const {
  const RacerStats& p = playerStats();
  Json j;
  j["track"] = trackNumber;
  j["car"] = carName;
  j["type"] = RaceTypeName(setup.type);
  j["state"] = RaceStateName(state_);
  j["laps"] = laps_;
  j["opponents"] = opponentCount();
  j["difficulty"] = AiDifficultyName(setup.difficulty);
  j["result"] = ResultName(result_.kind);
  j["rank"] = result_.kind == PlayerResult::Kind::None ? Json(nullptr) : Json(result_.rank);
  // These two keys are there only after a failed race; readers must allow for their absence.
  if (result_.kind == PlayerResult::Kind::Failed) {
    j["failTitle"] = result_.title;
    j["failReason"] = result_.reason;
  }
  j["newBest"] = newBest_;
  j["position"] = p.position;
  j["lapsDone"] = p.lapsDone;
  Json times = Json::array();
  for (float t : p.lapTimes) times.push_back(Ms(t));
  j["lapTimes"] = times;
  j["bestLap"] = p.lapsDone > 0 ? Json(Ms(p.bestLap)) : Json(nullptr);
  j["finished"] = p.finished;
  j["finishTime"] = p.finished ? Json(Ms(p.finishTime)) : Json(nullptr);
  j["raceTime"] = Ms(raceTime_);
  // One decimal: 1234.56 m becomes 1234.6.
  j["distance"] = std::round(static_cast<double>(p.distanceDriven) * 10.0) / 10.0;
  j["resets"] = p.resets;
  Json resets = Json::array();
  for (float t : playerResets_) resets.push_back(Ms(t));
  j["resetTimes"] = resets;

  Json racers = Json::array();
  // In grid order, the player first; the place is in `position`, not in the order of this list.
  for (const Racer& r : racers_) {
    const RacerStats& s = r.stats;
    Json e;
    e["name"] = s.name;
    e["player"] = s.player;
    e["position"] = s.position;
    e["laps"] = s.lapsDone;
    e["bestLap"] = s.lapsDone > 0 ? Json(Ms(s.bestLap)) : Json(nullptr);
    e["finishTime"] = s.finished ? Json(Ms(s.finishTime)) : Json(nullptr);
    e["knockedOut"] = s.knockedOut;
    e["score"] = std::round(static_cast<double>(s.score) * 10.0) / 10.0;
    racers.push_back(e);
  }
  j["racers"] = racers;
  // An object from the start, so that a race type whose Describe adds nothing gives {} and not
  // null.
  Json rule = Json::object();
  rules_->Describe(*this, rule);
  j["rule"] = rule;
  return j;
}

}  // namespace racing
