/*
 * Shows the bracket as a chart and plays its races in order. Show paints the races already decided
 * and then starts Sequence, which plays AI races on the spot and stops once it has sent the player
 * into the race scene. The static currentRaceUiObjId says which card the current race uses; it
 * moves on after each race, lives across scene loads and is reset when a tournament ends. Race
 * events feed back into the chart: the start event records activeRace and the end event paints the
 * winner on that card.
 */
#include "tournament/tournament_tree.h"

#include <string>

#include "platform/log.h"
#include "platform/scene_manager.h"
#include "platform/tween.h"
#include "shell/game_manager.h"
#include "shell/helper.h"
#include "shell/race_settings.h"
#include "tournament/tournament_manager.h"

using namespace engine;

namespace {

constexpr float kZoomSeconds = 0.5f;

// Gives null when the card lacks the child or the child has no Text; Write accepts that, so cards
// may leave labels out.
Text* LabelOf(GameObject& card, const char* name) {
  GameObject* go = Helper::FindChild(card, name);
  return go ? go->GetComponent<Text>() : nullptr;
}

Image* PictureOf(GameObject& card, const char* name) {
  GameObject* go = Helper::FindChild(card, name);
  return go ? go->GetComponent<Image>() : nullptr;
}

void Write(Text* label, const std::string& text) {
  if (label) label->text = text;
}

// Children are found by name: side 2 fills "Racer_2_Avatar" and "Racer_2_Name". A null entry
// leaves the card as it was.
void ShowEntry(GameObject& card, int side, const TournamentRacerPtr& racer) {
  if (!racer) return;
  const std::string prefix = "Racer_" + std::to_string(side) + "_";
  if (Image* avatar = PictureOf(card, (prefix + "Avatar").c_str()))
    avatar->sprite = racer->avatarImage;
  Write(LabelOf(card, (prefix + "Name").c_str()), racer->name);
}

void ShowBadge(GameObject& card, const char* name, bool on) {
  if (GameObject* badge = Helper::FindChild(card, name)) badge->SetActive(on);
}

std::string Wins(const TournamentRacerPtr& winner) {
  return (winner ? winner->name : std::string()) + " Wins!";
}

}  // namespace

Tournament* TournamentTree::Selected() const {
  return TournamentManager::SelectedOrNull();
}

void TournamentTree::Start() {
  Tournament* t = Selected();
  if (!t) return;
  if (prizeTrophyImage) {
    prizeTrophyImage->sprite = t->winPrizeTrophy;
    if (prizeTrophyImage->sprite) prizeTrophyImage->color = Color::white();
  }
  if (prizeCoinsText) prizeCoinsText->text = std::to_string(t->winPrizeCoins);
}

void TournamentTree::OnEnable() {
  // Each handle is tested on its own, so a repeated enable never subscribes twice.
  if (!endHandle_) endHandle_ = Tournament::onTournamentEnd.Subscribe([this] { Reset(); });
  if (!raceEndHandle_)
    raceEndHandle_ = TournamentRace::onRaceEnded.Subscribe([this] { OnRaceEnded(); });
  if (!raceStartHandle_)
    raceStartHandle_ = TournamentRace::onRaceStarted.Subscribe([this] { OnRaceStarted(); });
}

void TournamentTree::OnDisable() {
  Tournament::onTournamentEnd.Unsubscribe(endHandle_);
  TournamentRace::onRaceEnded.Unsubscribe(raceEndHandle_);
  TournamentRace::onRaceStarted.Unsubscribe(raceStartHandle_);
  endHandle_ = raceEndHandle_ = raceStartHandle_ = 0;
}

// Remembered here so that the end event paints the race that was started, whatever the bracket's
// current race is by then.
void TournamentTree::OnRaceStarted() {
  if (Tournament* t = Selected()) activeRace = t->currentRace;
}

void TournamentTree::OnRaceEnded() {
  Debug::Log(
      "TournamentTree OnTournamentRaceEnd Called!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!! "
      "currentRaceUiObjId = " +
      std::to_string(currentRaceUiObjId));
  // Painting needs a start heard by this chart and a counter that names a card; otherwise the
  // event is only logged.
  if (activeRace && currentRaceUiObjId >= 0 &&
      currentRaceUiObjId < static_cast<int>(raceUiObjs.size()))
    UpdateRaceUi(raceUiObjs[currentRaceUiObjId].get(), activeRace);
}

void TournamentTree::Reset() {
  ResetCardCounter();
  Debug::Log("TournamentTree Reset Called!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!");
}

void TournamentTree::CancelTournament() {
  // The routine is stopped first, so it cannot wake from a wait and go on playing a cancelled
  // bracket.
  StopCoroutine(sequence_);
  Reset();
  if (Tournament* t = Selected()) t->CancelCurrentTournament();
}

void TournamentTree::Show() {
  if (panel) panel->SetActive(true);
  UpdateQuarterFinalRacesUI();
  UpdateSemiFinalRacesUI();
  UpdateFinalRaceUI();
  // Any earlier routine is stopped before a new one starts; two at once would play the same race
  // and move the shared counter twice. On an inactive object the chart is painted but no race is
  // played.
  StopCoroutine(sequence_);
  if (gameObject().activeInHierarchy()) sequence_ = StartCoroutine(Sequence());
}

void TournamentTree::PaintRound(const std::vector<Ref<GameObject>>& cards,
                                const std::vector<TournamentRacePtr>& races) {
  // Card i shows race i, and the shorter list sets the limit. Unfinished races keep their cards as
  // they are.
  for (size_t i = 0; i < cards.size() && i < races.size(); ++i)
    if (races[i] && races[i]->raceState == TournamentRaceState::COMPLETED)
      UpdateRaceUi(cards[i].get(), races[i]);
}

void TournamentTree::UpdateQuarterFinalRacesUI() {
  if (Tournament* t = Selected()) PaintRound(quarterFinalRaceUiObjs, t->quarterFinal);
}

void TournamentTree::UpdateSemiFinalRacesUI() {
  if (Tournament* t = Selected()) PaintRound(semiFinalRaceUiObjs, t->semiFinal);
}

void TournamentTree::UpdateFinalRaceUI() {
  Tournament* t = Selected();
  if (t && t->final && t->final->raceState == TournamentRaceState::COMPLETED)
    UpdateRaceUi(finalRaceUiObj.get(), t->final);
}

void TournamentTree::UpdateRaceUi(GameObject* card, const TournamentRacePtr& race) {
  // A race without a winner has nothing to paint.
  if (!card || !race || !race->Winner()) return;
  ShowEntry(*card, 1, race->racer1);
  ShowEntry(*card, 2, race->racer2);
  Write(LabelOf(*card, "RaceState"), Wins(race->Winner()));
  const bool firstWon = race->Winner() == race->racer1;
  ShowBadge(*card, "Racer_1_WinBadge", firstWon);
  ShowBadge(*card, "Racer_2_WinBadge", !firstWon);
}

// Debug mode overrides both cases with one delay. Otherwise a player's race waits the given
// seconds and an AI race gets 0, which the callers turn into no wait at all.
float TournamentTree::StepWait(bool playerRace, float playerSeconds) const {
  TournamentManager* manager = TournamentManager::Instance();
  if (manager && manager->isDebug) return debugDelayVal;
  return playerRace ? playerSeconds : 0;
}

// One routine plays race after race: an AI race takes no time outside debug mode, so the AI
// races between two of the player's are all settled in the frame the chart is shown.
Routine TournamentTree::Sequence() {
  while (true) {
    Tournament* t = Selected();
    if (!t || !t->currentRace || t->isCompleted) co_return;
    // The cards bound the sequence.
    if (currentRaceUiObjId < 0 || currentRaceUiObjId >= static_cast<int>(raceUiObjs.size()))
      co_return;
    // A finished race is not played again (the bracket could not move on).
    if (t->currentRace->raceState == TournamentRaceState::COMPLETED) co_return;
    t->StartNextRace();
    // Normally the start event has just set activeRace; the bracket's current race stands in when
    // this chart heard no start.
    TournamentRacePtr race = activeRace ? activeRace : t->currentRace;
    const bool player = race->IsPlayerRace();
    // The card can be destroyed during a wait, so it is held as a Ref and tested at each use, and
    // the label is looked up afresh each time.
    Ref<GameObject> card = raceUiObjs[currentRaceUiObjId];
    auto state = [&card]() -> Text* { return card ? LabelOf(*card, "RaceState") : nullptr; };

    // Outside debug mode a player's race waits 3 + 2 + 3 + 2 + 2 + 2 + 1 = 15 s in total from here
    // until the race scene is loaded.
    if (float w = StepWait(player, 3); w > 0) co_await WaitForSeconds(w);
    Write(state(), "Waiting For Player...");
    if (float w = StepWait(player, 2); w > 0) co_await WaitForSeconds(w);
    if (player && card) FocusRaceUi(*card);
    if (float w = StepWait(player, 3); w > 0) co_await WaitForSeconds(w);
    if (card) ShowEntry(*card, 1, race->racer1);
    if (float w = StepWait(player, 2); w > 0) co_await WaitForSeconds(w);
    if (card) ShowEntry(*card, 2, race->racer2);
    // Written for each race in turn, so the last name stored before the scene loads is the racer2
    // of the player's race.
    if (TournamentManager* m = TournamentManager::Instance())
      m->AiRacerName = race->racer2 ? race->racer2->name : std::string();
    if (float w = StepWait(player, 2); w > 0) co_await WaitForSeconds(w);

    if (player) {
      Write(state(), "Starting Race...");
      if (float w = StepWait(player, 2); w > 0) co_await WaitForSeconds(w);
      if (card) ResetRaceUi(*card);
      // This second leaves room for the half-second tweens that bring the card back and light up
      // the chart.
      if (float w = StepWait(player, 1); w > 0) co_await WaitForSeconds(w);
      // Set before the load: TournamentRaceFlow reads it in the race scene and would show the
      // chart again instead of letting the player drive.
      GameManager::Instance().isPlayerInTournamentRace = true;
      PlayTournamentRace();
      // Advanced here because this routine ends now: after a quarter-final on card 0, the chart in
      // the next scene goes on with card 1.
      ++currentRaceUiObjId;
      co_return;
    }

    Write(state(), "Playing...");
    if (float w = StepWait(player, 0); w > 0) co_await WaitForSeconds(w);
    // The counter still names this card while the race ends, so OnRaceEnded paints the right one;
    // it moves on only afterwards.
    t->EndCurrentRaceWithRandomWinner();
    Write(state(), Wins(race->Winner()));
    if (float w = StepWait(player, 0); w > 0) co_await WaitForSeconds(w);
    // A settled final has ended the tournament and reset the counter: it stays on the
    // first card for the next one.
    if (t->isCompleted) co_return;
    ++currentRaceUiObjId;
    if (currentRaceUiObjId >= static_cast<int>(raceUiObjs.size())) co_return;
  }
}

void TournamentTree::PlayTournamentRace() {
  // Stored before the load is requested, so the settings are in place when the race scene starts.
  RaceSettings::StoreTournamentRace();
  SceneManager::LoadSceneAsync("GamePlay");
}

void TournamentTree::PlayChartLook(bool active) {
  if (chart) Tween::Alpha(*chart, active ? 1.0f : dimmedAlpha, kZoomSeconds);
}

void TournamentTree::FocusRaceUi(GameObject& raceUi) {
  Transform& card = raceUi.transform();
  // The card's place is saved before anything moves it. There is one set of these fields, so
  // ResetRaceUi must follow before another card is focused.
  parent = card.parent();
  defaultScale = card.localScale();
  defaultPosition = card.localPosition();
  auto* rect = raceUi.GetComponent<RectTransform>();
  defaultAnchored_ = rect ? rect->anchoredPosition : Vector2{};
  PlayChartLook(false);
  // Above the chart, so that it is drawn over it.
  if (chart && chart->transform().parent()) card.SetParent(chart->transform().parent(), true);
  Tween::Scale(raceUi, Vector3{2, 2, 2}, kZoomSeconds);
  Tween::MoveLocal(raceUi, Vector3::zero(), kZoomSeconds);
  if (rect) {
    Ref<RectTransform> r(rect);
    // Read after the change of parent, which can alter the anchored position. The tween runs it to
    // zero: from (200, -100), k = 0.5 gives (100, -50) and k = 1 gives (0, 0).
    const Vector2 from = rect->anchoredPosition;
    Tween::Value(raceUi, 0, 1, kZoomSeconds, [r, from](float k) {
      if (r) r->anchoredPosition = from * (1 - k);
    });
  }
}

void TournamentTree::ResetRaceUi(GameObject& raceUi) {
  // The parent comes back first, because the saved scale and position are relative to it.
  if (parent) raceUi.transform().SetParent(parent.get(), true);
  Tween::Scale(raceUi, defaultScale, kZoomSeconds);
  Tween::MoveLocal(raceUi, defaultPosition, kZoomSeconds);
  if (auto* rect = raceUi.GetComponent<RectTransform>()) {
    Ref<RectTransform> r(rect);
    // Moves in a straight line from the present anchor to the saved one: from x = 0 to x = 200, k
    // = 0.25 gives 50, and k = 1 lands exactly on the saved value.
    const Vector2 from = rect->anchoredPosition, to = defaultAnchored_;
    Tween::Value(raceUi, 0, 1, kZoomSeconds, [r, from, to](float k) {
      if (r) r->anchoredPosition = from + (to - from) * k;
    });
  }
  PlayChartLook(true);
}
