/*
 * Copies the finished run's figures into the texts each time the screen is enabled; they are not
 * refreshed while it stays open. Without a run controller, texts and head-up display stay as they
 * were.
 */
#include "endless/run_results.h"

#include "endless/gameplay_controller.h"

using namespace engine;

void RunResults::OnEnable() {
  GameplayController* run = GameplayController::Instance();
  if (!run) return;
  const EndlessRunFigures& f = run->figures();
  if (distanceText) distanceText->text = FormatOneDecimal(f.distance) + " m";
  if (coinsText) coinsText->text = std::to_string(f.coinsCollected);
  if (checkpointsText) checkpointsText->text = std::to_string(f.checkpointsTaken);
  if (bestText) bestText->text = FormatOneDecimal(f.bestDistance) + " m";
  if (newBestMarker) newBestMarker->SetActive(f.newBest);
  if (hud) hud->SetActive(false);
}
