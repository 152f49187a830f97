// The race types that take racers out as they go: at each lap's end, and on a timer.
#include <algorithm>
#include <cmath>
#include <string>

#include "kits/racing/race_manager.h"
#include "kits/racing/race_rules.h"

namespace racing {

using engine::Json;

namespace {

std::vector<int> Running(const RaceManager& race) {
  std::vector<int> out;
  for (int i = 0; i < race.racerCount(); ++i)
    if (race.stats(i).running()) out.push_back(i);
  return out;
}

// The one racer still in wins.
void CrownLastOneLeft(RaceManager& race, float at) {
  std::vector<int> running = Running(race);
  if (running.size() == 1 && race.racerCount() > 1) race.FinishRacer(running.front(), at);
}

}  // namespace

int LapKnockoutRules::Laps(int laps, int racers) const {
  return racers > 1 ? racers - 1 : std::max(1, laps);
}

void LapKnockoutRules::OnLap(RaceManager& race, int, float at) {
  if (race.racerCount() < 2) return;
  for (;;) {
    std::vector<int> running = Running(race);
    if (running.size() < 2) break;
    // The racer with the fewest laps is out once every other one has done a lap more.
    std::stable_sort(running.begin(), running.end(), [&race](int a, int b) {
      return race.stats(a).lapsDone > race.stats(b).lapsDone;
    });
    int last = running.back();
    int lastLaps = race.stats(last).lapsDone;
    if (race.stats(running[running.size() - 2]).lapsDone <= lastLaps) break;
    out_.push_back({last, lastLaps + 1});
    race.KnockOut(last, "KNOCKED OUT", "Last to finish lap " + std::to_string(lastLaps + 1));
  }
  CrownLastOneLeft(race, at);
}

HudReading LapKnockoutRules::Reading(const RaceManager& race) const {
  return {"KNOCKOUT", std::to_string(Running(race).size()) + " LEFT", "LAST OUT EACH LAP"};
}

void LapKnockoutRules::Describe(const RaceManager& race, Json& rule) const {
  Json out = Json::array();
  for (const Out& o : out_) out.push_back({{"racer", race.stats(o.racer).name}, {"lap", o.lap}});
  rule["knockouts"] = out;
}

void EliminationRules::OnGo(RaceManager& race) {
  // Unless the race says, the eliminations are spread over the laps at a steady 20 m/s, so
  // that the last one falls before the laps run out.
  float automatic = race.racingLine().length() * static_cast<float>(race.laps()) / 20.0f /
                    static_cast<float>(std::max(1, race.racerCount()));
  interval_ = race.eliminationInterval > 0 ? race.eliminationInterval : std::max(15.0f, automatic);
  untilNext_ = interval_;
}

void EliminationRules::OnStep(RaceManager& race, float dt) {
  if (stopped_ || race.racerCount() < 2) return;
  for (int i = 0; i < race.racerCount(); ++i)
    if (race.stats(i).finished) {
      // The laps ran out first: the rest is the finishing order.
      stopped_ = true;
      return;
    }
  untilNext_ -= dt;
  if (untilNext_ > 0) return;
  untilNext_ += interval_;
  const std::vector<int>& order = race.order();
  for (auto it = order.rbegin(); it != order.rend(); ++it) {
    if (!race.stats(*it).running()) continue;
    if (Running(race).size() < 2) break;
    out_.push_back({*it, race.raceTime()});
    race.KnockOut(*it, "ELIMINATED", "Last when the clock ran out");
    break;
  }
  CrownLastOneLeft(race, race.raceTime());
}

HudReading EliminationRules::Reading(const RaceManager& race) const {
  if (stopped_ || Running(race).size() < 2) return {"ELIMINATION", "--", ""};
  int s = static_cast<int>(std::ceil(std::max(0.0f, untilNext_)));
  char text[16];
  std::snprintf(text, sizeof text, "%d:%02d", s / 60, s % 60);
  return {"ELIMINATION", text, "LAST PLACE IS OUT"};
}

void EliminationRules::Describe(const RaceManager& race, Json& rule) const {
  rule["interval"] = std::round(static_cast<double>(interval_) * 1000.0) / 1000.0;
  Json out = Json::array();
  for (const Out& o : out_)
    out.push_back({{"racer", race.stats(o.racer).name},
                   {"at", std::round(static_cast<double>(o.at) * 1000.0) / 1000.0}});
  rule["eliminations"] = out;
}

}  // namespace racing
