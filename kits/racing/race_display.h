// The race's display: the head-up display (position p/n, lap l/L, race time, the current and
// best lap, speed and gear, the countdown and the word of the moment, and the race type's own
// reading), and the panels that take over from it: paused, failed, race complete with its
// results table, and the reward. The scene makes the widgets; this shows, hides and writes
// them every frame from the race manager. Any widget left unset is skipped.
//
// Hooks the game fills: `onStart` when the display starts (true: the game shows its own
// screen instead, so the display's canvas hides and the race holds on its grid);
// `onSetRewardText`, `onSetFailRace` and `onShowRewardPanel` after the display's own part
// of each.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/audio.h"
#include "platform/scene.h"
#include "platform/ui_widgets.h"

namespace racing {

class RaceManager;

// One line of the results table.
struct ResultRow {
  engine::Ref<engine::GameObject> row;
  engine::Ref<engine::Text> position, name, time, bestLap;
};

class RaceDisplay : public engine::Behaviour {
 public:
  engine::Ref<RaceManager> race;
  engine::Ref<engine::GameObject> canvas;  // hidden when the game shows its own screen
  engine::Ref<engine::GameObject> hud;
  engine::Ref<engine::Text> position, speed, gear, lap, raceTime, currentLap, bestLap, message;
  engine::Ref<engine::GameObject> readingPanel;
  engine::Ref<engine::Text> readingCaption, reading, readingDetail;
  engine::Ref<engine::GameObject> pauseButton;

  engine::Ref<engine::GameObject> pausePanel, failPanel, raceCompletePanel, raceRewardPanel;
  engine::Ref<engine::Text> failTitle, failReason, completeTitle;
  std::vector<ResultRow> results;  // first place first
  // Written by SetRewardText.
  engine::Ref<engine::Text> rewardCurrency, TimeReward, TotalReward, rewardVehicle, rewardTrack;
  // One highlight per finishing place, first place first; its first child is the highlight.
  std::vector<engine::Ref<engine::GameObject>> GlowObjs;
  // The buttons the race's switches forbid are hidden.
  std::vector<engine::Ref<engine::GameObject>> exitButtons, restartButtons, nextButtons;

  // A tournament shows its own panels when the race is complete.
  bool showCompletePanel = true;
  float completePanelDelay = 2;  // s after the finish, race time
  float goShownFor = 1.2f;       // s "GO!" stays up
  float fadeSpeed = 1;           // of the reward panel's fade-in, alpha per second

  engine::Ref<engine::AudioSource> audio;
  engine::AudioClipRef countdownClip, goClip, finishClip, failClip;

  std::function<bool(RaceDisplay&)> onStart;
  std::function<void(const std::string& currency, const std::string& vehicleUnlock,
                     const std::string& trackUnlock)>
      onSetRewardText;
  std::function<void(const std::string& title, const std::string& reason)> onSetFailRace;
  std::function<void()> onShowRewardPanel;

  // The fail panel's title and reason (the kit calls it when the player's race fails).
  void SetFailRace(const std::string& title, const std::string& reason);
  // The reward texts: the coins, and a vehicle and a track unlocked (each may be empty).
  void SetRewardText(const std::string& currency, const std::string& vehicleUnlock,
                     const std::string& trackUnlock);
  // From the race-complete panel to the reward panel, the place reached highlighted.
  void ShowRewardPanel();

  bool showingReward() const { return rewardShown_; }
  // Whether the game took the screen over at the start.
  bool tookOver() const { return tookOver_; }

  void Awake() override;
  void Start() override;
  void LateUpdate() override;

 private:
  void WriteHud();
  void WriteResults();
  void ShowPanels();
  void Sounds();

  bool tookOver_ = false;
  bool rewardShown_ = false;
  float rewardAlpha_ = 0;
  int lastCount_ = -1;
  bool wentGo_ = false, endSounded_ = false;
};

}  // namespace racing
