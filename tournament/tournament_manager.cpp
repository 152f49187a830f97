/*
 * Keeps one manager alive across scenes and fills its brackets with entries. Awake settles which
 * instance is live and registers the summary section; OnEnable then listens for a tournament
 * start, which clears the chart's card counter and reseeds through PopulateMeta. Seeding wipes the
 * brackets first, then names the quarter-final entries, with the player in the first race unless
 * isDebug is set. Later rounds are reset but not seeded here. Screens reach the current choice
 * through SelectedOrNull, which turns a missing manager or a bad index into null.
 */
#include "tournament/tournament_manager.h"

#include <algorithm>
#include <cctype>

#include "platform/engine.h"
#include "platform/log.h"
#include "platform/random.h"
#include "platform/run_summary.h"
#include "platform/settings.h"
#include "shell/game_manager.h"
#include "shell/save_data.h"
#include "tournament/tournament_tree.h"

namespace {

// Works on the shared entry: one that advanced sits in several races and is cleared once for each,
// which does no harm because the writes are the same.
void ResetRacer(const TournamentRacerPtr& racer) {
  if (!racer) return;
  racer->isPlayer = false;
  racer->avatarImage = nullptr;
}

void ResetRace(const TournamentRacePtr& race) {
  if (!race) return;
  race->raceState = TournamentRaceState::AWAITING_PLAYERS;
  ResetRacer(race->racer1);
  ResetRacer(race->racer2);
}

// The lambda takes unsigned char because toupper is undefined for negative values, which a plain
// char can hold for non-ASCII bytes.
std::string UpperCase(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
  return text;
}

}  // namespace

void TournamentManager::Awake() {
  if (TournamentManager* live = Instance(); live && live != this) {
    // A copy placed in a later scene: the first manager holds the brackets. Lookups skip
    // the copy from now on and it never listens; the object goes at the end of the frame,
    // because freeing it inside its own Awake would pull it from under the scene builder.
    duplicate_ = true;
    engine::Destroy(gameObject());
    return;
  }
  SetInstance(this);
  engine::DontDestroyOnLoad(gameObject());
  // The section looks the manager up when the summary is built instead of capturing this, so it
  // yields null once the manager is gone.
  engine::Engine::Current().GetService<engine::RunSummary>().AddSection("tournament", [] {
    TournamentManager* live = Instance();
    return live ? live->SummaryJson() : engine::Json(nullptr);
  });
}

engine::Json TournamentManager::SummaryJson() {
  engine::Json j = engine::Json::object();
  j["selectedTournament"] = selectedTournamentIndex;
  j["playerInRace"] = GameManager::Instance().isPlayerInTournamentRace;
  j["cardCounter"] = TournamentTree::currentRaceUiObjId;
  // With an index outside the catalogue the section ends here, holding just the three fields
  // written above.
  if (selectedTournamentIndex < 0 ||
      selectedTournamentIndex >= static_cast<int>(tournaments.size()))
    return j;
  const Tournament& t = tournaments[selectedTournamentIndex];
  j["title"] = t.title;
  j["round"] = nullptr;
  j["currentRace"] = nullptr;
  // The current race's place in play order: quarter-finals 0-3, semi-finals 4-5, final 6.
  for (size_t i = 0; i < t.quarterFinal.size(); ++i)
    if (t.currentRace && t.currentRace == t.quarterFinal[i]) {
      j["round"] = "QuarterFinal";
      j["currentRace"] = static_cast<int>(i);
    }
  for (size_t i = 0; i < t.semiFinal.size(); ++i)
    if (t.currentRace && t.currentRace == t.semiFinal[i]) {
      j["round"] = "SemiFinal";
      j["currentRace"] = static_cast<int>(4 + i);
    }
  if (t.currentRace && t.currentRace == t.final) {
    j["round"] = "Final";
    j["currentRace"] = 6;
  }
  j["currentRaceState"] = t.currentRace ? static_cast<int>(t.currentRace->raceState) : -1;
  j["completed"] = t.isCompleted;
  // isCompleted is tested first because a reset keeps the previous tournament's winner; without
  // the test a fresh bracket would report the old one.
  j["playerWon"] = t.isCompleted && t.tournamentWinner && t.tournamentWinner->isPlayer;
  j["winner"] = t.isCompleted && t.tournamentWinner ? engine::Json(t.tournamentWinner->name)
                                                    : engine::Json(nullptr);
  return j;
}

Tournament* TournamentManager::SelectedOrNull() {
  TournamentManager* live = Instance();
  // The range is checked here because SelectedTournament uses at(), which throws on a bad index.
  if (!live || live->selectedTournamentIndex < 0 ||
      live->selectedTournamentIndex >= static_cast<int>(live->tournaments.size()))
    return nullptr;
  return &live->SelectedTournament();
}

void TournamentManager::OnEnable() {
  // A non-zero handle means already subscribed, so a repeated enable adds no second listener.
  // duplicate_ comes from Awake, which has to run before this.
  if (duplicate_ || startHandle_) return;
  startHandle_ = Tournament::onTournamentStart.Subscribe([this] { OnTournamentStart(); });
}

void TournamentManager::OnDisable() {
  if (!startHandle_) return;
  Tournament::onTournamentStart.Unsubscribe(startHandle_);
  startHandle_ = 0;
}

void TournamentManager::OnTournamentStart() {
  GameManager::Instance().isPlayerInTournamentRace = false;
  // The chart that counted the last tournament's cards may be long gone: a cancelled one
  // left in the menus never reset it.
  TournamentTree::ResetCardCounter();
  PopulateMeta();
}

void TournamentManager::ResetTournaments() {
  for (Tournament& t : tournaments) {
    for (const auto& race : t.quarterFinal) ResetRace(race);
    for (const auto& race : t.semiFinal) ResetRace(race);
    ResetRace(t.final);
    t.isCompleted = false;
  }
}

void TournamentManager::PopulateMeta() {
  ResetTournaments();
  for (Tournament& t : tournaments) {
    t.isCompleted = false;
    // Races are taken by slot, at most four. Slot 0 is the player's; in debug mode it is seeded
    // like the others.
    for (size_t j = 0; j < t.quarterFinal.size() && j < 4; ++j) {
      TournamentRace* race = t.quarterFinal[j].get();
      if (!race || !race->racer1 || !race->racer2) continue;  // an authoring gap
      race->raceState = TournamentRaceState::AWAITING_PLAYERS;
      if (j == 0 && !isDebug)
        SeedPlayerRace(*race);
      else
        SeedAiRace(*race);
    }
  }
}

// The opponent takes one name draw and one avatar draw, the player none. Outside debug mode, with
// four complete races and non-empty lists, a tournament takes 2 + 3 * 4 = 14 draws, so one more
// draw here shifts all the entries that follow it.
void TournamentManager::SeedPlayerRace(TournamentRace& race) {
  race.racer1->isPlayer = true;
  race.racer2->isPlayer = false;
  race.racer2->name = GetRandomName();
  race.racer2->avatarImage = GetRandomAvatar();
  race.racer1->name = PlayerDisplayName();
  race.racer1->avatarImage = PlayerAvatar();
}

void TournamentManager::SeedAiRace(TournamentRace& race) {
  race.racer1->isPlayer = false;
  race.racer2->isPlayer = false;
  // The draw order is part of what a seed reproduces.
  race.racer1->name = GetRandomName();
  race.racer1->avatarImage = GetRandomAvatar();
  race.racer2->name = GetRandomName();
  race.racer2->avatarImage = GetRandomAvatar();
}

std::string TournamentManager::GetRandomName() const {
  if (racerNamesForAi.empty()) {
    engine::Debug::LogError("[TournamentManager] racerNamesForAi is empty.");
    return "";
  }
  // The upper bound is exclusive: 15 names give indexes 0 to 14. Each draw is independent, so two
  // entries can get the same name.
  return racerNamesForAi[engine::Random::Range(0, static_cast<int>(racerNamesForAi.size()))];
}

engine::SpriteRef TournamentManager::GetRandomAvatar() const {
  if (avatarsForAi.empty()) {
    engine::Debug::LogError("[TournamentManager] avatarsForAi is empty.");
    return nullptr;
  }
  return avatarsForAi[engine::Random::Range(0, static_cast<int>(avatarsForAi.size()))];
}

std::string TournamentManager::PlayerDisplayName() {
  std::string stored = engine::PlayerPrefs::GetString("PlayerName", "");
  // Upper-casing serves the comparison alone, so "(No Name)" gives "YOU" while a real name comes
  // back as it was typed.
  if (stored.empty() || UpperCase(stored) == "(NO NAME)") return "YOU";
  return stored;
}

engine::SpriteRef TournamentManager::PlayerAvatar() const {
  // The car menu initialises the progress record before any seeding; without one there is
  // no saved choice to show.
  if (!SaveData::Instance) {
    engine::Debug::LogError("[TournamentManager] No progress record to read the avatar from.");
    return nullptr;
  }
  const int index = SaveData::Instance->avatarIndex;
  // The saved index is checked against the list the scene handed over: with 6 pictures, 0 to 5 are
  // usable, and 6 is logged and gives a null sprite.
  if (index < 0 || index >= static_cast<int>(playerAvatarImages.size())) {
    engine::Debug::LogError("[TournamentManager] Player avatar index " + std::to_string(index) +
                            " is outside the avatar list.");
    return nullptr;
  }
  return playerAvatarImages[index];
}

// A list of the wrong size is replaced, not padded: three quarter-finals become four null slots,
// which seeding and resetting both skip.
void TournamentManager::OnValidate() {
  for (Tournament& t : tournaments) {
    if (t.quarterFinal.size() != 4) t.quarterFinal = std::vector<TournamentRacePtr>(4);
    if (t.semiFinal.size() != 2) t.semiFinal = std::vector<TournamentRacePtr>(2);
  }
}
