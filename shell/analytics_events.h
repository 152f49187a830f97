// The game's analytics events: one name each, sent with the parameter named like the event.
// Building them here keeps every screen's texts identical.
#pragma once

#include <string>

struct AnalyticsEventText {
  std::string name;
  std::string value;
};

namespace AnalyticsEvents {

AnalyticsEventText MainMenuStarted();
AnalyticsEventText MainMenuClosed();
AnalyticsEventText LevelSelectionStarted();  // the car menu starts
AnalyticsEventText LevelSelectionClosed();   // the car menu's Play
AnalyticsEventText EndlessModeStarted();
// `secondsPlayed` is truncated to whole seconds.
AnalyticsEventText EndlessModeFailed(float secondsPlayed);
AnalyticsEventText CareerLevelStarted(int currentLevel);
AnalyticsEventText FreeModeStarted(const std::string& raceType, int currentTrack);
AnalyticsEventText TournamentStarted(int tournamentIndex);
AnalyticsEventText FreeModeRanked(const std::string& raceType, int currentTrack, int rank);
AnalyticsEventText LevelComplete(int currentLevel);
AnalyticsEventText LevelFail(int currentLevel);
AnalyticsEventText TournamentCompleted(int tournamentIndex);

// Sends one through AnalyticsBridge::Event.
void Send(const AnalyticsEventText& event);

}  // namespace AnalyticsEvents
