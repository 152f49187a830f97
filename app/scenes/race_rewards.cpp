#include "app/scenes/race_rewards.h"

#include <string>

#include "app/scenes/car_menu_scene.h"
#include "app/scenes/garage_cars.h"
#include "kits/racing/race_display.h"
#include "kits/racing/race_manager.h"
#include "platform/scene_manager.h"
#include "shell/track_launch.h"

using namespace engine;

namespace content {

namespace {

struct TrackRewards {
  int first, second, third;  // coins
  const char* vehicle;       // a car opened by winning, or ""
  const char* track;         // a track opened by winning, or ""
};

// Coins grow with the tracks; every third win brings the next car of the garage, so the
// career hands over the whole garage by its last round.
const TrackRewards kRewards[kCarMenuTracks] = {
    {500, 250, 100, "", ""},   {600, 300, 120, "", ""},   {700, 350, 150, "Viper", ""},
    {800, 400, 160, "", ""},   {1000, 500, 200, "", ""},  {1100, 550, 220, "Bolt", ""},
    {1200, 600, 240, "", ""},  {1400, 700, 280, "", ""},  {1600, 800, 320, "Titan", ""},
    {1800, 900, 360, "", ""},  {2000, 1000, 400, "", ""}, {2200, 1100, 440, "Nova", ""},
    {2500, 1250, 500, "", ""}, {2800, 1400, 560, "", ""}, {3200, 1600, 640, "Raptor", ""},
    {4000, 2000, 800, "", ""},
};

}  // namespace

std::vector<RaceReward> RaceRewardsOf(int index) {
  if (index < 0 || index >= kCarMenuTracks) return {};
  const TrackRewards& r = kRewards[index];
  return {{r.first, r.vehicle, r.track}, {r.second, "", ""}, {r.third, "", ""}};
}

RaceEnd& AddRaceEnd(racing::RaceManager& race, racing::RaceDisplay& display, int trackIndex) {
  GameObject& go = GameObject::Create("RaceEnd");
  auto& end = go.AddComponent<RaceEnd>();
  end.race = &race;
  end.display = &display;
  end.raceRewards = RaceRewardsOf(trackIndex < 0 ? 0 : trackIndex);
  for (const GarageCar& car : GarageCars()) end.vehicleNames.push_back(car.name);
  for (int i = 0; i < kCarMenuTracks; ++i) end.trackNames.push_back(MenuTrackOf(i).name);
  const int next = trackIndex + 1;
  if (trackIndex < 0 || next >= kCarMenuTracks) return end;
  // NEXT is the car menu's Play on the following track: its settings, level and scene.
  end.nextOpen = [next] { return TrackOpen(next); };
  race.onNextRace = [next] {
    ReadyTrackRace(MenuTrackOf(next), next);
    SceneManager::LoadScene(TrackSceneName(next));
  };
  return end;
}

}  // namespace content
