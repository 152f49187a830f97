/*
 * Joins a race scene to the bracket by wrapping the callbacks of the race and its display. Attach
 * keeps the handlers already set, runs them first and then adds the tournament's part. Without the
 * player in a race the start callback brings up the chart; in the player's race a finish or a
 * failure reaches OnPlayerRaceEnded, which writes the result and starts AfterWin or AfterLoss.
 * resultWritten_ lets one result through per component, and cancelled_ keeps OnExit from
 * cancelling again.
 */
#include "tournament/tournament_race_flow.h"

#include "kits/racing/race_display.h"
#include "kits/racing/race_manager.h"
#include "kits/vehicle/car_controller.h"
#include "platform/log.h"
#include "shell/analytics_events.h"
#include "shell/currency_store.h"
#include "shell/game_manager.h"
#include "tournament/tournament_manager.h"
#include "tournament/tournament_tree.h"
#include "tournament/tournament_win_cutscene.h"

using namespace engine;

namespace {

Tournament* Selected() {
  return TournamentManager::SelectedOrNull();
}

void Switch(const Ref<GameObject>& go, bool on) {
  if (go && go->activeSelf() != on) go->SetActive(on);
}

}  // namespace

bool TournamentRaceFlow::InTournament() {
  return GameManager::Instance().Mode == GameManager::SelectedMode::TournamentMode;
}

void TournamentRaceFlow::Attach(racing::RaceManager& r, racing::RaceDisplay& d) {
  race = &r;
  display = &d;
  // Outside a tournament the references are stored but the callbacks and race options stay
  // untouched.
  if (!InTournament()) return;
  // A restart would race a decided (or cancelled) race again, and the bracket says what
  // comes next.
  r.allowRestart = false;
  r.allowNext = false;
  d.showCompletePanel = false;
  // The callbacks hold a Ref and test it on each call, because they belong to the race and display
  // and may be called after this component is gone.
  Ref<TournamentRaceFlow> self(this);

  auto start = std::move(d.onStart);
  d.onStart = [self, start](racing::RaceDisplay& display) {
    bool tookOver = start && start(display);
    if (!InTournament() || GameManager::Instance().isPlayerInTournamentRace) return tookOver;
    if (self) self->ShowChart(0);
    return true;
  };
  auto laidOut = std::move(r.onLaidOut);
  r.onLaidOut = [laidOut](racing::RaceManager& race) {
    if (laidOut) laidOut(race);
    TournamentManager* manager = TournamentManager::Instance();
    if (manager && GameManager::Instance().isPlayerInTournamentRace && race.opponentCount() > 0)
      race.SetRacerName(1, manager->AiRacerName);
  };
  auto ended = std::move(r.onEndRace);
  r.onEndRace = [self, ended](int rank) {
    if (ended) ended(rank);
    if (self) self->OnPlayerRaceEnded(rank);
  };
  auto failed = std::move(d.onSetFailRace);
  d.onSetFailRace = [self, failed](const std::string& title, const std::string& reason) {
    if (failed) failed(title, reason);
    // A failed race is a lost one: the opponent goes through.
    if (self) self->OnPlayerRaceEnded(0);
  };
  auto exited = std::move(r.onExitRace);
  r.onExitRace = [self, exited] {
    if (exited) exited();
    if (self) self->OnExit();
  };
}

void TournamentRaceFlow::ShowChart(float delay) {
  StartCoroutine(ChartAfter(delay));
}

// The order matters: the race's own screens go away and the cars stop, then FindNextRace moves the
// bracket on, and only then does Show start playing whatever race is current.
Routine TournamentRaceFlow::ChartAfter(float delay) {
  if (delay > 0) co_await WaitForSeconds(delay);
  Switch(raceResultPanel, false);
  if (racing::RaceDisplay* d = display.get()) Switch(d->canvas, false);
  StopEveryCar();
  if (Tournament* t = Selected()) t->FindNextRace();
  if (TournamentTree* chart = tree.get()) chart->Show();
}

void TournamentRaceFlow::StopEveryCar() {
  racing::RaceManager* r = race.get();
  if (!r) return;
  r->HoldGrid(true);
  for (racing::Racer& racer : r->racers())
    if (racer.controller) racer.controller->canControl = false;
}

void TournamentRaceFlow::OnPlayerRaceEnded(int rank) {
  if (!InTournament() || !GameManager::Instance().isPlayerInTournamentRace || resultWritten_)
    return;
  Tournament* t = Selected();
  if (!t || !t->currentRace) return;
  // Set before the bracket is touched, so a second finish or failure, even one raised by a
  // listener during the write, returns at the guard above.
  resultWritten_ = true;
  if (rank == 1) {
    t->EndCurrentRace(true);
    if (t->isCompleted) {
      // Instance() cannot be null here: Selected() found the tournament through it.
      const int index = TournamentManager::Instance()->SelectedTournamentIndex();
      AnalyticsEvents::Send(AnalyticsEvents::TournamentCompleted(index));
      // Paid here, once: the panel that shows it comes seconds later, and a player who
      // leaves before then keeps the prize.
      if (t->TournamentWinner() && t->TournamentWinner()->isPlayer)
        CurrencyStore::Add(t->winPrizeCoins);
    }
    StartCoroutine(AfterWin(t->isCompleted));
    return;
  }
  t->EndCurrentRace(false);
  // AfterLoss leaves through ExitRace; with the flag already set, OnExit does not cancel the
  // tournament a second time.
  cancelled_ = true;
  t->CancelCurrentTournament();
  StartCoroutine(AfterLoss());
}

Routine TournamentRaceFlow::AfterWin(bool final) {
  if (final) {
    co_await WaitForSeconds(afterRaceDelay);
    if (racing::RaceDisplay* d = display.get()) Switch(d->canvas, false);
    Switch(tournamentResultPanel, true);
    PlaceTrophyStage();
    if (cutscene) Switch(Ref<GameObject>(&cutscene->gameObject()), true);
    co_return;
  }
  // Both waits count from the finish: with delays of 3 and 8 the result panel appears at 3 s and
  // the chart 8 - 3 = 5 s later, at 8 s. This needs afterRaceDelay to be no shorter than
  // resultPanelDelay.
  co_await WaitForSeconds(resultPanelDelay);
  Switch(raceResultPanel, true);
  co_await WaitForSeconds(afterRaceDelay - resultPanelDelay);
  StartCoroutine(ChartAfter(0));
}

Routine TournamentRaceFlow::AfterLoss() {
  co_await WaitForSeconds(resultPanelDelay);
  Switch(raceResultPanel, true);
  co_await WaitForSeconds(afterRaceDelay - resultPanelDelay);
  if (racing::RaceManager* r = race.get()) r->ExitRace();
}

// The presentation takes place on the race's own first grid slot.
void TournamentRaceFlow::PlaceTrophyStage() {
  // Without a stage, a spawn point or any grid slot the stage stays where the scene put it.
  racing::RaceManager* r = race.get();
  TournamentWinCutscene* stage = cutscene.get();
  if (!r || !stage || !stage->playerSpawnPoint || !r->spawnPointContainer ||
      r->spawnPointContainer->childCount() == 0)
    return;
  Transform* slot = r->spawnPointContainer->GetChild(0);
  stage->playerSpawnPoint->SetPositionAndRotation(slot->position(), slot->rotation());
}

void TournamentRaceFlow::OnExit() {
  if (!InTournament() || cancelled_) return;
  Tournament* t = Selected();
  // A completed tournament is left alone, so exiting from the trophy scene does not cancel a win.
  if (!t || t->isCompleted) return;
  cancelled_ = true;
  // An unfinished tournament race left by exit ends the tournament, so that the next one
  // starts on the first card.
  t->CancelCurrentTournament();
}
