/*
 * Runs the race as a state machine stepped in FixedUpdate: lay out the grid, count down, then
 * track, rank and apply the race type's rules each step. Racers leave through FinishRacer,
 * KnockOut or RetirePlayer, which act only on one still running, while EndRace and FailRace settle
 * the player's result, and the first to do so wins. Pausing freezes time and sound, so the ways
 * out of the race resume first.
 */
#include "kits/racing/race_manager.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "kits/racing/race_display.h"
#include "kits/vehicle/car_controller.h"
#include "platform/ads.h"
#include "platform/audio.h"
#include "platform/engine.h"
#include "platform/input.h"
#include "platform/input_bindings.h"
#include "platform/log.h"
#include "platform/run_summary.h"
#include "platform/scene_manager.h"
#include "platform/time.h"

namespace racing {

using namespace engine;

const char* RaceStateName(RaceState state) {
  switch (state) {
    case RaceState::StartingGrid:
      return "StartingGrid";
    case RaceState::Racing:
      return "Racing";
    case RaceState::Paused:
      return "Paused";
    case RaceState::Complete:
      return "Complete";
    case RaceState::KnockedOut:
      return "KnockedOut";
    case RaceState::Replay:
      return "Replay";
  }
  return "?";
}

std::string FormatRaceTime(float seconds) {
  // Rounding to whole hundredths before splitting carries properly: 59.996 s becomes 6000 and
  // prints 1:00.00, not 0:60.00. Negative times print as zero.
  long centis = std::lround(std::max(0.0f, seconds) * 100.0f);
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%ld:%02ld.%02ld", centis / 6000, centis / 100 % 60,
                centis % 100);
  return buffer;
}

RaceManager::RaceManager() : figures_(std::make_shared<RaceFigures>()) {
  // The player is racer 0 from construction on, so `racers_.front()` is valid before the grid is
  // laid out.
  racers_.emplace_back();
  racers_.front().stats.player = true;
  racers_.front().stats.name = playerName;
  order_ = {0};
  rules_ = MakeRaceRules(setup.type);
}

RaceManager::~RaceManager() = default;

vehicle::CarController* RaceManager::playerController() const {
  return racers_.front().controller.get();
}

float RaceManager::targetTime() const {
  // Without a set target, a 2000 m line gives 100 s a lap, so 300 s for three laps.
  float lap = targetLapTime > 0 ? targetLapTime : line_.length() / 20.0f;
  return lap * static_cast<float>(laps_);
}

void RaceManager::SetRacerName(int slot, const std::string& name) {
  for (Racer& r : racers_)
    if (r.stats.slot == slot) r.stats.name = name;
}

int RaceManager::runningCount() const {
  int n = 0;
  for (const Racer& r : racers_) n += r.stats.running() ? 1 : 0;
  return n;
}

void RaceManager::Update() {
  // Escape is the back key and always pauses; the pause binding adds its own.
  if (Input::GetKeyDown(KeyCode::Escape) || Input::GetActionDown(InputAction::Pause)) PauseRace();
}

void RaceManager::FixedUpdate() {
  if (!laidOut_) LayOut();
  if (!laidOut_) return;
  const float dt = Engine::Current().time().fixedDeltaTime;
  switch (state_) {
    case RaceState::StartingGrid:
      // The countdown keeps its value while held and goes on from there.
      if (holdGrid_ || CoveredByAd()) break;
      countdown_ -= dt;
      if (countdown_ <= 0) Go();
      break;
    case RaceState::Paused:
      break;
    default:
      // Tracking comes before the clock advances, so it sees the race time at the step's start,
      // while the rules see the time at its end. Complete and KnockedOut also land here, so the
      // remaining racers drive on after the player's result.
      TrackAll(dt);
      for (int i = 0; i < racerCount(); ++i) WatchDirection(i, dt);
      Steer();
      raceTime_ += dt;
      rules_->OnStep(*this, dt);
      CheckGiveUp(dt);
      Reorder();
      break;
  }
}

// A full-screen advert over the race (the menu's, as the race loads) would hide the
// countdown: the grid waits until it is closed.
bool RaceManager::CoveredByAd() const {
  auto* ads = Engine::Current().FindService<ads::AdService>();
  return ads && ads->fullscreen().has_value();
}

void RaceManager::Go() {
  countdown_ = 0;
  state_ = RaceState::Racing;
  for (Racer& r : racers_) {
    if (!r.car) continue;
    // Taken afresh at GO, whatever the car did while the grid waited.
    r.last = r.car->transform().position();
    if (r.controller) r.controller->canControl = true;
  }
  rules_->OnGo(*this);
}

void RaceManager::CheckGiveUp(float dt) {
  if (result_.kind != PlayerResult::Kind::None || opponentCount() == 0 || !playerStats().running())
    return;
  // Starts at 1 to skip the player. One opponent still running resets the wait, so it counts only
  // unbroken time alone on the road.
  for (int i = 1; i < racerCount(); ++i)
    if (racers_[i].stats.running()) {
      giveUpTimer_ = 0;
      return;
    }
  giveUpTimer_ += dt;
  // Called again each step until the player stops running or has a result.
  if (giveUpTimer_ >= giveUpDelay) rules_->OnPlayerGaveUp(*this);
}

void RaceManager::FinishRacer(int i, float at) {
  Racer& r = racers_[i];
  if (!r.stats.running()) return;
  r.stats.finished = true;
  r.stats.finishTime = at;
  // The car rolls to a stop: with control off the brakes hold.
  if (r.controller) r.controller->canControl = false;
  // Ranks are brought up to date before the rules and the hook read them.
  Reorder();
  if (r.stats.player) rules_->OnPlayerFinished(*this);
  if (onRacerFinished) onRacerFinished(r.stats);
}

void RaceManager::KnockOut(int i, const std::string& title, const std::string& reason) {
  Racer& r = racers_[i];
  if (!r.stats.running()) return;
  r.stats.knockedOut = true;
  r.stats.knockedOutAt = raceTime_;
  if (r.controller) r.controller->canControl = false;
  // An opponent out of the race leaves the road to the others.
  if (!r.stats.player && r.car) r.car->SetActive(false);
  Reorder();
  // The player is already marked out here, so FailRace skips its own knock-out and just records
  // the result.
  if (r.stats.player) FailRace(title, reason);
}

void RaceManager::RetirePlayer() {
  Racer& p = racers_.front();
  if (!p.stats.running()) return;
  // Unlike KnockOut, this leaves the result at None, so EndRace or FailRace can still give it.
  p.stats.gaveUp = true;
  p.stats.knockedOutAt = raceTime_;
  if (p.controller) p.controller->canControl = false;
  Reorder();
}

void RaceManager::EndRace(int rank) {
  if (result_.kind != PlayerResult::Kind::None) return;
  result_.kind = PlayerResult::Kind::Ended;
  result_.rank = rank;
  state_ = RaceState::Complete;
  if (onEndRace) onEndRace(rank);
}

void RaceManager::FailRace(const std::string& title, const std::string& reason) {
  if (result_.kind != PlayerResult::Kind::None) return;
  Racer& p = racers_.front();
  // Covers a rule failing the race directly, with the player still driving. Reordering here makes
  // the position stored as rank below current.
  if (p.stats.running()) {
    p.stats.knockedOut = true;
    p.stats.knockedOutAt = raceTime_;
    if (p.controller) p.controller->canControl = false;
    Reorder();
  }
  result_.kind = PlayerResult::Kind::Failed;
  result_.rank = p.stats.position;
  result_.title = title;
  result_.reason = reason;
  state_ = RaceState::KnockedOut;
  if (RaceDisplay* d = display_.get()) d->SetFailRace(title, reason);
}

void RaceManager::CalculateRaceRewards(int pos) {
  if (onCalculateRaceRewards) onCalculateRaceRewards(pos);
}

void RaceManager::PauseRace() {
  switch (state_) {
    case RaceState::StartingGrid:
    case RaceState::Complete:
      return;
    case RaceState::Paused:
      Resume();
      if (onPauseRace) onPauseRace(false);
      return;
    default:
      // Remembered because a pause can come while racing or after a knock-out, and resuming must
      // return to the same one.
      pausedFrom_ = state_;
      state_ = RaceState::Paused;
      Time::SetTimeScale(0);
      // The volume has to be saved before it is muted.
      volumeBeforePause_ = AudioListener::volume();
      AudioListener::SetVolume(0);
      if (onPauseRace) onPauseRace(true);
      return;
  }
}

// Back to what the race was doing: a player knocked out stays out.
void RaceManager::Resume() {
  // Call this only while paused: at other times it would bring back an old state and volume.
  state_ = pausedFrom_;
  Time::SetTimeScale(1);
  AudioListener::SetVolume(volumeBeforePause_);
}

void RaceManager::LeaveTo(const std::string& scene) {
  // Comes before the scene check, so the game runs again even when there is nowhere to go.
  if (state_ == RaceState::Paused) Resume();
  if (scene.empty()) {
    Debug::LogError("The race has no scene to go to");
    return;
  }
  SceneManager::LoadScene(scene);
}

void RaceManager::ExitRace() {
  if (!allowExit) return;
  // The hook runs before `exitScene` is read, so it may still change it.
  if (onExitRace) onExitRace();
  LeaveTo(exitScene);
}

void RaceManager::RestartRace() {
  if (allowRestart) LeaveTo(SceneManager::GetActiveSceneName());
}

void RaceManager::NextRace() {
  if (!allowNext) return;
  if (onNextRace) {
    // With a hook set, LeaveTo is not reached, so the pause has to be undone here.
    if (state_ == RaceState::Paused) Resume();
    onNextRace();
    return;
  }
  LeaveTo(nextScene.empty() ? exitScene : nextScene);
}

void RaceManager::OnDestroy() {
  // A race left while paused must not leave the game stopped and silent.
  if (state_ == RaceState::Paused) Resume();
  // The shared figures can outlive the manager, so its closing summary is stored there.
  figures_->last = SummaryJson();
}

}  // namespace racing
