// The catalogue of tournaments and the player's choice among them. Created in the car menu
// scene and kept across scene loads, so a bracket survives the trips between the menu, the
// bracket screen and the race scene. It lives in memory only.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/events.h"
#include "platform/json.h"
#include "platform/scene.h"
#include "platform/ui_widgets.h"
#include "tournament/tournament.h"

class TournamentManager : public engine::Behaviour {
 public:
  // When true no entry is the player: all seven races are coin flips.
  bool isDebug = false;
  std::vector<engine::SpriteRef> avatarsForAi;
  std::vector<std::string> racerNamesForAi = {"William", "James",    "Noah",   "Michael", "Daniel",
                                              "Matthew", "Henry",    "Jack",   "Andrew",  "Robert",
                                              "Adam",    "Leonardo", "George", "Maxwell", "Alex"};
  std::vector<Tournament> tournaments;
  int32_t selectedTournamentIndex = 0;
  // Name the AI car of the player's next race carries; empty until the bracket screen sets it.
  std::string AiRacerName;
  // The car menu's player avatar pictures, indexed by SaveData's avatarIndex. The car menu
  // owns the list; the scene hands it over.
  std::vector<engine::SpriteRef> playerAvatarImages;

  // The live manager, or null.
  static TournamentManager* Instance() { return instance_.get(); }
  static void SetInstance(TournamentManager* manager) { instance_ = manager; }

  int32_t SelectedTournamentIndex() const { return selectedTournamentIndex; }
  // No range check beyond the catalogue's own.
  Tournament& SelectedTournament() { return tournaments.at(selectedTournamentIndex); }
  void SelectTournament(int tournamentIndex) { selectedTournamentIndex = tournamentIndex; }
  // The live manager's selected tournament; null without a manager or when the index names
  // none (the screens of the race scene then show nothing).
  static Tournament* SelectedOrNull();

  // Resets every tournament, then seeds every quarter-final afresh.
  void PopulateMeta();
  // Back to AWAITING_PLAYERS with no player and no pictures; names, progression and the
  // tournament winner are left alone.
  void ResetTournaments();
  std::string GetRandomName() const;
  engine::SpriteRef GetRandomAvatar() const;
  // Keeps every bracket at 4 quarter-final and 2 semi-final slots.
  void OnValidate();

  // The name of the player's entry: the stored "PlayerName", or "YOU" when it is unset,
  // empty or "(NO NAME)" in any letter case.
  static std::string PlayerDisplayName();

  // The summary's tournament section: the selected tournament, its round and current race,
  // whether it is completed and the player won, the chart's card counter, and whether the
  // player is in a race.
  engine::Json SummaryJson();

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  void OnTournamentStart();
  engine::SpriteRef PlayerAvatar() const;
  void SeedPlayerRace(TournamentRace& race);
  void SeedAiRace(TournamentRace& race);

  static inline engine::Ref<TournamentManager> instance_;
  bool duplicate_ = false;
  engine::EventHandle startHandle_ = 0;
};
