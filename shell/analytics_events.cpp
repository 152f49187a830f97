/*
 * Builds each event as a name and value pair with no side effects; only Send passes one on.
 * Numbers such as the level, track or rank become part of the name, so each combination is an
 * event of its own.
 */
#include "shell/analytics_events.h"

#include "shell/analytics_bridge.h"

namespace AnalyticsEvents {

namespace {
std::string N(int v) {
  return std::to_string(v);
}
}  // namespace

AnalyticsEventText MainMenuStarted() {
  return {"main_menu_started", "started"};
}
AnalyticsEventText MainMenuClosed() {
  return {"main_menu_closed", "closed"};
}
AnalyticsEventText LevelSelectionStarted() {
  return {"level_selection_started", "started"};
}
AnalyticsEventText LevelSelectionClosed() {
  return {"level_selection_closed", "closed"};
}
AnalyticsEventText EndlessModeStarted() {
  return {"endless_mode_started", "started"};
}

AnalyticsEventText EndlessModeFailed(float secondsPlayed) {
  // The cast drops the fraction: 75.9 seconds gives "StayTime 75 Seconds".
  return {"endless_mode_failed", "StayTime " + N(static_cast<int>(secondsPlayed)) + " Seconds"};
}

AnalyticsEventText CareerLevelStarted(int currentLevel) {
  return {"career_mode_level_" + N(currentLevel) + "_started", "started"};
}

AnalyticsEventText FreeModeStarted(const std::string& raceType, int currentTrack) {
  // The race type goes in as given: type "x" on track 3 gives "free_mode_rt_x_track_3_started".
  return {"free_mode_rt_" + raceType + "_track_" + N(currentTrack) + "_started", "started"};
}

AnalyticsEventText TournamentStarted(int tournamentIndex) {
  return {"tournament_" + N(tournamentIndex) + "_started", "started"};
}

// Shares FreeModeStarted's beginning but ends in the rank: second place on that track gives
// "free_mode_rt_x_track_3_rank_2".
AnalyticsEventText FreeModeRanked(const std::string& raceType, int currentTrack, int rank) {
  return {"free_mode_rt_" + raceType + "_track_" + N(currentTrack) + "_rank_" + N(rank),
          "complete"};
}

AnalyticsEventText LevelComplete(int currentLevel) {
  // Has no "career_mode_" in front, unlike CareerLevelStarted: level 7 gives "level_7_complete"
  // here and "career_mode_level_7_started" there.
  return {"level_" + N(currentLevel) + "_complete", "complete"};
}

AnalyticsEventText LevelFail(int currentLevel) {
  return {"level_" + N(currentLevel) + "_fail", "fail"};
}

AnalyticsEventText TournamentCompleted(int tournamentIndex) {
  return {"tournament_" + N(tournamentIndex) + "_completed", "completed"};
}

void Send(const AnalyticsEventText& event) {
  // The name serves as both event and parameter, so the bridge also sets a user property of that
  // name.
  AnalyticsBridge::Event(event.name, event.name, event.value);
}

}  // namespace AnalyticsEvents
