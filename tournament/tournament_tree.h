// The bracket chart of the race scene: paints every finished race of the selected tournament
// on its card, settles AI races by coin flip at once, and introduces the player's next race
// before reloading the race scene as a two-car, two-lap circuit.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/events.h"
#include "platform/math.h"
#include "platform/routine.h"
#include "platform/scene.h"
#include "platform/ui_widgets.h"
#include "tournament/tournament_race.h"

class Tournament;

class TournamentTree : public engine::Behaviour {
 public:
  engine::Ref<engine::GameObject> panel;
  // Play order: card k shows the k-th race while it is played.
  std::vector<engine::Ref<engine::GameObject>> raceUiObjs;
  std::vector<engine::Ref<engine::GameObject>> quarterFinalRaceUiObjs;
  std::vector<engine::Ref<engine::GameObject>> semiFinalRaceUiObjs;
  engine::Ref<engine::GameObject> finalRaceUiObj;
  // The chart body. Its two looks: "ACTIVE" in full, "DEACTIVE" dimmed behind a zoomed card.
  engine::Ref<engine::CanvasGroup> chart;
  engine::Ref<engine::Image> prizeTrophyImage;
  engine::Ref<engine::Text> prizeCoinsText;
  float debugDelayVal = 1.0f;
  float dimmedAlpha = 0.3f;  // of the chart behind a zoomed card

  TournamentRacePtr activeRace;
  engine::Ref<engine::Transform> parent;
  engine::Vector3 defaultScale;
  engine::Vector3 defaultPosition;

  // The card of the race being played. Class-level, so the chart of a reloaded race scene
  // carries on from the right card.
  static inline int32_t currentRaceUiObjId = 0;

  void Show();
  void UpdateQuarterFinalRacesUI();
  void UpdateSemiFinalRacesUI();
  void UpdateFinalRaceUI();
  void UpdateRaceUi(engine::GameObject* raceUiObj, const TournamentRacePtr& tournamentRace);
  // "Circuit", one opponent, two laps, then the race scene.
  void PlayTournamentRace();
  void CancelTournament();
  void FocusRaceUi(engine::GameObject& raceUi);
  void ResetRaceUi(engine::GameObject& raceUi);
  void Reset();
  // Back to the first card without a chart in the scene: every tournament starts there.
  static void ResetCardCounter() { currentRaceUiObjId = 0; }

  // A chart sequence is under way.
  bool running() const { return sequence_.running(); }

  void Start() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  engine::Routine Sequence();
  // The wait after a step of the current-race sequence.
  float StepWait(bool playerRace, float playerSeconds) const;
  void OnRaceStarted();
  void OnRaceEnded();
  void PlayChartLook(bool active);
  // Paints the finished races of one round on their cards.
  void PaintRound(const std::vector<engine::Ref<engine::GameObject>>& cards,
                  const std::vector<TournamentRacePtr>& races);
  Tournament* Selected() const;

  engine::Coroutine sequence_;
  engine::EventHandle endHandle_ = 0, raceEndHandle_ = 0, raceStartHandle_ = 0;
  engine::Vector2 defaultAnchored_;
};
