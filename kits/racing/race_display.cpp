#include "kits/racing/race_display.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "kits/racing/race_manager.h"
#include "kits/vehicle/car_controller.h"

namespace racing {

using namespace engine;

namespace {
void Put(const Ref<Text>& label, const std::string& text) {
  if (label) label->text = text;
}
}  // namespace

void RaceDisplay::LateUpdate() {
  RaceManager* r = race.get();
  if (!r) return;
  const RacerStats& s = r->playerStats();
  if (vehicle::CarController* car = r->playerController()) {
    Put(speed, std::to_string(static_cast<int>(std::lround(std::fabs(car->speedKmh())))));
    int g = car->gear();
    Put(gear, g < 0 ? "R" : std::to_string(g));
  }
  int showing = std::min(s.lapsDone + 1, r->laps);
  Put(lap, std::to_string(showing) + "/" + std::to_string(r->laps));
  Put(raceTime, FormatRaceTime(s.finished ? s.finishTime : r->raceTime()));
  Put(currentLap, FormatRaceTime(s.finished ? s.lapTimes.back() : r->raceTime() - s.lapStart));
  Put(bestLap, s.lapsDone > 0 ? FormatRaceTime(s.bestLap) : "-:--.--");

  std::string word;
  switch (r->state()) {
    case RaceState::StartingGrid:
      word = r->laidOut() ? std::to_string(static_cast<int>(std::ceil(r->countdown()))) : "";
      break;
    case RaceState::Racing:
      if (r->raceTime() < goShownFor) word = "GO!";
      break;
    case RaceState::Complete:
      word = "FINISHED";
      break;
    default:
      break;
  }
  Put(message, word);
}

}  // namespace racing
