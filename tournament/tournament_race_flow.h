// The tournament's part of a race scene. Without the player in a race it shows the bracket
// chart instead of the race (the race holds on its grid); in the player's race it names the
// opponent after the bracket's, writes the result into the bracket when the player's car
// finishes, pays the prize of a won final at once, and shows the result panels, the chart or
// the trophy, or leaves after a loss. Leaving a tournament race by exit cancels the
// tournament; a tournament race has no restart and no next race.
#pragma once

#include "platform/routine.h"
#include "platform/scene.h"

namespace racing {
class RaceManager;
class RaceDisplay;
}  // namespace racing
class TournamentTree;
class TournamentWinCutscene;

class TournamentRaceFlow : public engine::Behaviour {
 public:
  engine::Ref<racing::RaceManager> race;
  engine::Ref<racing::RaceDisplay> display;
  engine::Ref<TournamentTree> tree;
  engine::Ref<engine::GameObject> raceResultPanel;        // kept inactive until a result
  engine::Ref<engine::GameObject> tournamentResultPanel;  // kept inactive until a won final
  engine::Ref<TournamentWinCutscene> cutscene;
  float resultPanelDelay = 3;  // s after the finish
  float afterRaceDelay = 8;    // s after the finish: the chart, the trophy or the menus

  // A tournament is being played (the game's mode).
  static bool InTournament();

  // Hooks the flow into the race and its display, after what the scene already set there.
  void Attach(racing::RaceManager& race, racing::RaceDisplay& display);

  // The chart routine: after `delay` seconds the bracket moves on and the chart is shown.
  void ShowChart(float delay);
  // The player's result with place `rank` (1 wins).
  void OnPlayerRaceEnded(int rank);
  // The player leaves the race by exit.
  void OnExit();

  bool resultWritten() const { return resultWritten_; }

 private:
  engine::Routine ChartAfter(float delay);
  engine::Routine AfterWin(bool final);
  engine::Routine AfterLoss();
  // While the chart is up nothing drives.
  void StopEveryCar();
  void PlaceTrophyStage();

  bool resultWritten_ = false;
  bool cancelled_ = false;
};
