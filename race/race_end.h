// The game's part of a career or free race's end, plugged into the racing kit's race manager
// and race display: the finish pays the first place's reward (coins, the next career level,
// a car or a track) and reports the result; a failed race is reported; the reward panel and
// every pause ask for an interstitial. In a tournament it pays and reports nothing: the
// tournament's own screens take over.
//
// Every hook it fills keeps the one it found, and calls it first, so the tournament's
// additions and this can share the race.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/scene.h"

namespace racing {
class RaceDisplay;
class RaceManager;
}  // namespace racing

// What a finishing place earns; entry 0 of a race's list is first place.
struct RaceReward {
  int currency = 0;
  std::string vehicleUnlock;  // a car's name, or empty
  std::string trackUnlock;    // a track's name, or empty
};

class RaceEnd : public engine::Behaviour {
 public:
  static constexpr int kNewBestBonus = 1000;
  static constexpr const char* kKnockedOutMessage = "Racer is knocked out";

  engine::Ref<racing::RaceManager> race;
  engine::Ref<racing::RaceDisplay> display;
  std::vector<RaceReward> raceRewards;
  // The car menu's cars and tracks, in its order: a reward unlock naming one of them opens
  // its entry in the progress record, which is what the car menu reads.
  std::vector<std::string> vehicleNames, trackNames;
  // Whether the race after this one may be raced (the scene's NEXT); checked as the race
  // starts and again once the finish has paid, which may have opened it.
  std::function<bool()> nextOpen;
  float glowScale = 1.25f;  // the highlighted place grows to this
  float glowSeconds = 0.35f;

  // The player's race ended with a place (the kit's EndRace).
  void EndRace(int rank);
  // Pays and shows the reward of place `pos` (1 first).
  void CalculateRaceRewards(int pos);
  // The coin part of the reward texts: bonus, total and the payout. An empty `currency`
  // (an unlock being announced) pays nothing.
  void SetRewardText(const std::string& currency, const std::string& vehicleUnlock,
                     const std::string& trackUnlock);
  void SetFailRace(const std::string& title, const std::string& reason);
  void ShowRewardPanel();
  void PauseRace(bool paused);

  void Awake() override;
  void Start() override;

 private:
  bool InTournament() const;
  // Stores the unlock setting and opens the entry in the progress record; false when it was
  // already unlocked (then nothing is written or announced).
  bool Unlock(const std::string& name, bool vehicle);
  void OfferNext();
};
