/*
 * Pulls the race's figures from the manager in LateUpdate and turns them into widget text, panel
 * visibility and one-shot sounds. The fail and reward texts come the other way: they are pushed in
 * through the setters, while ShowPanels decides from the race's result when the fail panel is
 * seen. ShowRewardPanel sets a flag that later frames read to keep the head-up display and the
 * complete panel away. If the start hook takes the screen over, the per-frame work stays off.
 */
#include "kits/racing/race_display.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "kits/racing/race_manager.h"
#include "kits/vehicle/car_controller.h"
#include "platform/time.h"

namespace racing {

using namespace engine;

namespace {

void Put(const Ref<Text>& label, const std::string& text) {
  if (label) label->text = text;
}

// Compares the object's own flag first, so the per-frame callers cause a SetActive only when
// something changes.
void Show(const Ref<GameObject>& go, bool on) {
  if (go && go->activeSelf() != on) go->SetActive(on);
}

// The last two digits are tested before the last one: 11, 12, 13 and 111 give TH, while 21 gives
// ST.
const char* Ordinal(int n) {
  if (n % 100 >= 11 && n % 100 <= 13) return "TH";
  switch (n % 10) {
    case 1:
      return "ST";
    case 2:
      return "ND";
    case 3:
      return "RD";
    default:
      return "TH";
  }
}

std::string Whole(float v) {
  return std::to_string(static_cast<long>(std::lround(v)));
}

}  // namespace

void RaceDisplay::Awake() {
  // Fills the manager's private link to its display, which FailRace uses to hand over the title
  // and reason.
  if (RaceManager* r = race.get()) r->display_ = this;
}

void RaceDisplay::Start() {
  if (onStart && onStart(*this)) {
    tookOver_ = true;
    Show(canvas, false);
    // The countdown stays frozen until the game calls HoldGrid(false).
    if (RaceManager* r = race.get()) r->HoldGrid(true);
    return;
  }
  // ShowPanels sets the first three again each frame, but the reward panel is hidden nowhere else.
  for (auto* panel : {&pausePanel, &failPanel, &raceCompletePanel, &raceRewardPanel})
    Show(*panel, false);
}

void RaceDisplay::SetFailRace(const std::string& title, const std::string& reason) {
  Put(failTitle, title);
  Put(failReason, reason);
  if (onSetFailRace) onSetFailRace(title, reason);
}

void RaceDisplay::SetRewardText(const std::string& currency, const std::string& vehicleUnlock,
                                const std::string& trackUnlock) {
  // An empty argument leaves the label's old text standing. The hook below still gets all three
  // strings, without the prefix.
  if (!currency.empty()) Put(rewardCurrency, currency);
  if (!vehicleUnlock.empty()) Put(rewardVehicle, "You Unlocked : " + vehicleUnlock);
  if (!trackUnlock.empty()) Put(rewardTrack, "You Unlocked : " + trackUnlock);
  if (onSetRewardText) onSetRewardText(currency, vehicleUnlock, trackUnlock);
}

void RaceDisplay::ShowRewardPanel() {
  rewardShown_ = true;
  rewardAlpha_ = 0;
  Show(raceCompletePanel, false);
  Show(raceRewardPanel, true);
  // Ranks count from 1, so rank 2 lights GlowObjs[1]. Rank 0, before there is a result, and ranks
  // past the list light nothing.
  int rank = race ? race->result().rank : 0;
  if (rank >= 1 && rank <= static_cast<int>(GlowObjs.size()) && GlowObjs[rank - 1]) {
    Transform& glow = GlowObjs[rank - 1]->transform();
    if (glow.childCount() > 0) glow.GetChild(0)->gameObject().SetActive(true);
  }
  if (onShowRewardPanel) onShowRewardPanel();
}

void RaceDisplay::LateUpdate() {
  // The functions below dereference `race` unchecked, so this test has to come first.
  if (tookOver_ || !race) return;
  WriteHud();
  WriteResults();
  ShowPanels();
  Sounds();
}

void RaceDisplay::WriteHud() {
  RaceManager& r = *race;
  const RacerStats& s = r.playerStats();
  if (vehicle::CarController* car = r.playerController()) {
    // The sign is dropped, so a reversing car shows a positive speed.
    Put(speed, std::to_string(static_cast<int>(std::lround(std::fabs(car->speedKmh())))));
    int g = car->gear();
    Put(gear, g < 0 ? "R" : std::to_string(g));
  }
  Put(position, std::to_string(std::max(1, s.position)) + "/" + std::to_string(r.racerCount()));
  // The lap being driven is one more than those done; the cap keeps a finished 3-lap race at 3/3
  // instead of 4/3.
  int showing = std::min(s.lapsDone + 1, r.laps());
  Put(lap, std::to_string(showing) + "/" + std::to_string(r.laps()));
  Put(raceTime, FormatRaceTime(s.finished ? s.finishTime : r.raceTime()));
  // Once the player is finished or out, the lap clock freezes on the last completed lap, or on
  // zero if there was none.
  bool lapsOver = s.finished || !s.running();
  Put(currentLap, FormatRaceTime(lapsOver ? (s.lapTimes.empty() ? 0 : s.lapTimes.back())
                                          : r.raceTime() - s.lapStart));
  Put(bestLap, s.lapsDone > 0 ? FormatRaceTime(s.bestLap) : "-:--.--");

  HudReading type = r.rules().Reading(r);
  // A race type without a caption has no reading panel.
  Show(readingPanel, !type.caption.empty());
  Put(readingCaption, type.caption);
  Put(reading, type.value);
  Put(readingDetail, type.detail);

  std::string word;
  switch (r.state()) {
    case RaceState::StartingGrid:
      // Rounded up, so 2.4 s left shows 3, and the grid never shows 0 while time remains.
      word = r.laidOut() && !tookOver_ ? std::to_string(static_cast<int>(std::ceil(r.countdown())))
                                       : "";
      break;
    case RaceState::Racing:
      // GO! wins over the wrong-way warning while both apply.
      if (r.raceTime() < goShownFor)
        word = "GO!";
      else if (r.playerWrongWay())
        word = "WRONG WAY";
      break;
    case RaceState::Complete:
      word = "FINISHED";
      break;
    case RaceState::KnockedOut:
      word = r.result().title;
      break;
    default:
      break;
  }
  Put(message, word);
}

void RaceDisplay::WriteResults() {
  const RaceManager& r = *race;
  const bool byScore = r.rules().RankedByScore();
  const std::vector<int>& order = r.order();
  // Row k holds place k + 1. Spare rows are hidden, and racers beyond the last row are not listed.
  for (size_t k = 0; k < results.size(); ++k) {
    ResultRow& row = results[k];
    bool used = k < order.size();
    Show(row.row, used);
    if (!used) continue;
    const RacerStats& s = r.stats(order[k]);
    Put(row.position, std::to_string(k + 1));
    Put(row.name, s.name);
    std::string time;
    // Score is tested first, so in a race ranked by score even finished and knocked-out racers
    // show their score.
    if (byScore)
      time = Whole(s.score);
    else if (s.finished)
      time = FormatRaceTime(s.finishTime);
    else if (s.knockedOut)
      time = "OUT";
    else
      time = "--";
    Put(row.time, time);
    Put(row.bestLap, s.lapsDone > 0 ? FormatRaceTime(s.bestLap) : "-:--.--");
    if (row.name) row.name->color = s.player ? Color{1, 0.85f, 0.2f, 1} : Color::white();
  }
}

void RaceDisplay::ShowPanels() {
  const RaceManager& r = *race;
  const RaceState state = r.state();
  // Pause outranks the fail and complete panels, which come back on resuming because they are
  // worked out anew from the result.
  const bool paused = state == RaceState::Paused;
  const bool ended = r.result().kind == PlayerResult::Kind::Ended;
  const bool failed = r.result().kind == PlayerResult::Kind::Failed;
  Show(pausePanel, paused);
  Show(pauseButton, state == RaceState::Racing || state == RaceState::KnockedOut);
  Show(failPanel, failed && !paused);
  // Race time runs on after the finish, so with a finish at 90 s and a delay of 2 s the panel
  // appears at 92 s. A race that ended without the player finishing has no finish time to wait
  // from and shows it at once.
  bool complete = ended && showCompletePanel && !rewardShown_ &&
                  (r.raceTime() - r.playerStats().finishTime >= completePanelDelay ||
                   !r.playerStats().finished);
  Show(raceCompletePanel, complete && !paused);
  Show(hud, !complete && !rewardShown_ && !(failed && !paused));
  if (complete) {
    int rank = r.result().rank;
    Put(completeTitle, std::to_string(rank) + Ordinal(rank) + " PLACE");
  }
  if (rewardShown_ && raceRewardPanel) {
    if (auto* group = raceRewardPanel->GetComponent<CanvasGroup>()) {
      // Unscaled time keeps the fade going when the time scale is 0; at speed 1 it takes one
      // second.
      rewardAlpha_ = std::min(1.0f, rewardAlpha_ + fadeSpeed * Time::unscaledDeltaTime());
      group->alpha = rewardAlpha_;
    }
  }
  for (const auto& b : exitButtons) Show(b, r.allowExit);
  for (const auto& b : restartButtons) Show(b, r.allowRestart);
  for (const auto& b : nextButtons) Show(b, r.allowNext);
}

void RaceDisplay::Sounds() {
  AudioSource* a = audio.get();
  if (!a) return;
  const RaceManager& r = *race;
  if (r.state() == RaceState::StartingGrid && r.laidOut()) {
    int count = static_cast<int>(std::ceil(r.countdown()));
    // The count changes once per whole second, so the clip plays once each for 3, 2 and 1; a 5 s
    // delay is silent at 5 and 4. `lastCount_` follows along even when nothing plays.
    if (count != lastCount_ && count >= 1 && count <= 3 && countdownClip)
      a->PlayOneShot(countdownClip);
    lastCount_ = count;
    return;
  }
  // The flag makes this a one-time sound, on the first frame seen off the grid.
  if (!wentGo_ && r.state() != RaceState::StartingGrid) {
    wentGo_ = true;
    if (goClip) a->PlayOneShot(goClip);
  }
  // Keyed on the result rather than the state, which pausing can change.
  if (!endSounded_ && r.result().kind != PlayerResult::Kind::None) {
    endSounded_ = true;
    const AudioClipRef& clip = r.result().kind == PlayerResult::Kind::Ended ? finishClip : failClip;
    if (clip) a->PlayOneShot(clip);
  }
}

}  // namespace racing
