/*
 * Checks the TournamentManager as the car menu scene creates it: the catalogue of brackets it
 * holds, how it seeds them with the player and AI entries, and how it lives across scene loads.
 * The manager listens to the static onTournamentStart, so calling StartTournament on a bracket is
 * enough to clear the race flag and reseed every bracket. PopulateMeta does the seeding directly,
 * reading the stored player name, the saved avatar index and the debug switch at the time of the
 * call, so tests set those first. Static state is reset around each case.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "app/scenes/tournament_catalogue.h"
#include "bracket_fixture.h"
#include "platform/engine.h"
#include "platform/random.h"
#include "platform/settings.h"
#include "shell/game_manager.h"
#include "shell/save_data.h"
#include "tournament/tournament_manager.h"

namespace tournament_test {
namespace {

using State = TournamentRaceState;

// Each call makes a separate sprite, so tests can tell pictures apart by identity. The name only
// labels them.
engine::SpriteRef Picture(const std::string& name) {
  auto sprite = std::make_shared<engine::Sprite>();
  sprite->name = name;
  return sprite;
}

template <class T>
bool Holds(const std::vector<T>& list, const T& value) {
  // Compares with ==, which means equal text for names but the same object for pictures.
  return std::find(list.begin(), list.end(), value) != list.end();
}

// The car menu scene as far as the catalogue is concerned: a root object with the manager,
// built the way a scene builder builds it (Awake once the builder is done).
class ManagerTest : public BracketTest {
 protected:
  void SetUp() override {
    // This must come before the scene starts: it clears the static notifications, and run later it
    // would also remove the manager's own subscription.
    BracketTest::SetUp();
    GameManager::ResetForTests();
    // The list is passed on when the scene builder runs, so it has to be filled before StartScene.
    playerAvatars = {Picture("PlayerA"), Picture("PlayerB"), Picture("PlayerC")};
    // Index 1 selects "PlayerB", which differs from the first picture and so shows that the index
    // is really used.
    MakeCurrentSaveData(1);
    engine().catalogue().Add("CarMenu", [this] { AddManager(); });
    engine().catalogue().Add("GamePlay", [] {});
    ASSERT_TRUE(engine().StartScene("CarMenu"));
    // The manager is looked up through Instance rather than taken from the builder, which also
    // proves that it registered itself.
    manager = TournamentManager::Instance();
    ASSERT_NE(manager, nullptr);
  }

  TournamentManager& AddManager() {
    auto& root = engine::GameObject::Create("TournamentManager");
    return content::AddTournamentManager(root, playerAvatars);
  }

  void TearDown() override {
    SaveData::Instance.reset();
    GameManager::ResetForTests();
    // The base goes last, mirroring SetUp, and clears the notifications that the manager and the
    // recorder subscribed to.
    BracketTest::TearDown();
  }

  void MakeCurrentSaveData(int avatarIndex);

  // Every entry of every quarter-final, with whether it sits in the player's slot.
  template <class F>
  void ForEachQuarterFinalEntry(F&& check) {
    for (auto& t : manager->tournaments)
      for (size_t j = 0; j < t.quarterFinal.size(); ++j) {
        // Only racer1 of the first quarter-final is the player's slot: one entry out of the eight
        // in each bracket.
        check(t, *t.quarterFinal[j]->racer1, j == 0);
        check(t, *t.quarterFinal[j]->racer2, false);
      }
  }

  std::vector<engine::SpriteRef> playerAvatars;
  // Not owned by the test. The pointer stays usable after a scene load because the manager
  // survives it.
  TournamentManager* manager = nullptr;
};

void ManagerTest::MakeCurrentSaveData(int avatarIndex) {
  // A fresh object replaces the earlier save data, so nothing but the avatar index differs from
  // the defaults.
  SaveData::Instance = std::make_unique<SaveData>();
  SaveData::Instance->avatarIndex = avatarIndex;
}

TEST_F(ManagerTest, TheCatalogueHoldsCompleteBracketsWithFeesPrizesAndTrophies) {
  ASSERT_GE(manager->tournaments.size(), 3u);
  for (auto& t : manager->tournaments) {
    EXPECT_FALSE(t.title.empty());
    EXPECT_GT(t.entryFeeCoins, 0);
    // Winning has to leave the player with more coins than the entry cost.
    EXPECT_GT(t.winPrizeCoins, t.entryFeeCoins) << t.title;
    EXPECT_NE(t.winPrizeTrophy, nullptr);
    ASSERT_EQ(t.quarterFinal.size(), 4u);
    ASSERT_EQ(t.semiFinal.size(), 2u);
    // The 4 + 2 + 1 races are gathered into one list, because the later rounds also need both
    // racers present before any race is played.
    std::vector<TournamentRacePtr> races = t.quarterFinal;
    races.insert(races.end(), t.semiFinal.begin(), t.semiFinal.end());
    races.push_back(t.final);
    for (auto& race : races) {
      ASSERT_NE(race, nullptr) << t.title;
      EXPECT_NE(race->racer1, nullptr);
      EXPECT_NE(race->racer2, nullptr);
    }
  }
  // The draws for AI entries depend on this list having something in it.
  EXPECT_FALSE(manager->avatarsForAi.empty());
  EXPECT_EQ(manager->racerNamesForAi,
            (std::vector<std::string>{"William", "James", "Noah", "Michael", "Daniel", "Matthew",
                                      "Henry", "Jack", "Andrew", "Robert", "Adam", "Leonardo",
                                      "George", "Maxwell", "Alex"}));
}

TEST_F(ManagerTest, SeedingPutsThePlayerFirstInEveryBracketAndAiEverywhereElse) {
  for (auto& t : manager->tournaments) {
    // Everything is marked as finished first, so that the checks below can tell a real reset from
    // a value that was never touched.
    t.isCompleted = true;
    for (auto& race : t.quarterFinal) race->raceState = State::COMPLETED;
  }
  // Stored before seeding, because PopulateMeta copies the name into the entries.
  engine::PlayerPrefs::SetString("PlayerName", "Sam");
  manager->PopulateMeta();

  ForEachQuarterFinalEntry([&](Tournament& t, TournamentRacer& entry, bool playerSlot) {
    EXPECT_FALSE(t.isCompleted);
    EXPECT_EQ(entry.isPlayer, playerSlot);
    if (playerSlot) {
      EXPECT_EQ(entry.name, "Sam");
      EXPECT_EQ(entry.avatarImage, playerAvatars[1]) << "the saved avatar index is 1";
    } else {
      EXPECT_TRUE(Holds(manager->racerNamesForAi, entry.name)) << entry.name;
      EXPECT_TRUE(Holds(manager->avatarsForAi, entry.avatarImage));
    }
  });
  for (auto& t : manager->tournaments)
    for (auto& race : t.quarterFinal) EXPECT_EQ(race->raceState, State::AWAITING_PLAYERS);
}

TEST_F(ManagerTest, InDebugModeNoEntryIsThePlayer) {
  // With debug on, the player's slot is filled like the others, so it gets a drawn AI name too.
  manager->isDebug = true;
  manager->PopulateMeta();
  ForEachQuarterFinalEntry([&](Tournament&, TournamentRacer& entry, bool) {
    EXPECT_FALSE(entry.isPlayer);
    EXPECT_TRUE(Holds(manager->racerNamesForAi, entry.name)) << entry.name;
  });
}

// A stored player name and the name the bracket should show for it.
struct NameCase {
  const char* label;
  const char* stored;  // null: never written
  const char* shown;
};

class PlayerNameTest : public ManagerTest, public ::testing::WithParamInterface<NameCase> {};

TEST_P(PlayerNameTest, NamesThePlayersEntry) {
  // A null skips the write altogether, which keeps "never stored" distinct from "stored as empty".
  if (GetParam().stored) engine::PlayerPrefs::SetString("PlayerName", GetParam().stored);
  manager->PopulateMeta();
  for (auto& t : manager->tournaments) EXPECT_EQ(t.quarterFinal[0]->racer1->name, GetParam().shown);
}

// The placeholder "(NO NAME)" is recognised in any mix of capitals, but only with its parentheses:
// "NO NAME" counts as a real name. Real names keep their spelling, so "sam" stays "sam".
INSTANTIATE_TEST_SUITE_P(Rules, PlayerNameTest,
                         ::testing::Values(NameCase{"Unset", nullptr, "YOU"},
                                           NameCase{"Empty", "", "YOU"},
                                           NameCase{"NoNameUpper", "(NO NAME)", "YOU"},
                                           NameCase{"NoNameLower", "(no name)", "YOU"},
                                           NameCase{"NoNameMixed", "(No nAMe)", "YOU"},
                                           NameCase{"Named", "Sam", "Sam"},
                                           NameCase{"LowerCaseKept", "sam", "sam"},
                                           NameCase{"NearMiss", "NO NAME", "NO NAME"}),
                         [](const auto& info) { return std::string(info.param.label); });

TEST_F(ManagerTest, ResetClearsStatesPlayersAndPicturesButKeepsNamesAndProgress) {
  Tournament& t = manager->SelectedTournament();
  t.StartTournament();
  t.EndCurrentRace(true);
  // Moves off the finished quarter-final. The loop then flips the remaining three and stops once
  // semi-final 0 is current.
  t.FindNextRace();
  while (t.CurrentRace() != t.semiFinal[0]) t.EndCurrentRaceWithRandomWinner();
  const auto current = t.CurrentRace();
  const auto semiEntry = t.semiFinal[1]->racer1;
  const std::string semiName = semiEntry->name;
  // Completes the race without advancing, so the reset has a finished state to clear while the
  // bracket still stands at semi-final 0.
  t.currentRace->RaceComplete(true);

  manager->ResetTournaments();
  EXPECT_EQ(t.semiFinal[0]->raceState, State::AWAITING_PLAYERS);
  EXPECT_FALSE(t.semiFinal[0]->racer1->isPlayer);
  EXPECT_EQ(t.semiFinal[0]->racer1->avatarImage, nullptr);
  // The entry held from before the reset is inspected again: it is changed in place, losing its
  // picture but not its name.
  EXPECT_EQ(semiEntry->name, semiName);
  EXPECT_EQ(semiEntry->avatarImage, nullptr);
  EXPECT_EQ(t.CurrentRace(), current);
  // All four quarter-finals and one semi-final have been handed out. ResetTournaments leaves this
  // position alone; rewinding it is StartTournament's part.
  EXPECT_EQ(t.quarterFinalRaceIndex, 4);
  EXPECT_EQ(t.semiFinalRaceIndex, 1);
  EXPECT_EQ(t.final->raceState, State::AWAITING_PLAYERS);
}

TEST_F(ManagerTest, StartingATournamentClearsTheRaceFlagAndReseedsEveryBracket) {
  manager->SelectTournament(2);
  EXPECT_EQ(manager->SelectedTournamentIndex(), 2);
  // Comparing addresses shows that the selected tournament is a reference into the list, so
  // changes made through it reach the manager's own bracket.
  EXPECT_EQ(&manager->SelectedTournament(), &manager->tournaments[2]);

  // A tournament played to a loss, then cancelled.
  Tournament& t = manager->SelectedTournament();
  t.StartTournament();
  t.StartNextRace();
  t.EndCurrentRace(false);
  t.CancelCurrentTournament();
  // A race in a bracket that is not selected is marked as finished, to show that a start reseeds
  // all of them.
  manager->tournaments[0].quarterFinal[3]->raceState = State::COMPLETED;
  GameManager::Instance().isPlayerInTournamentRace = true;

  t.StartTournament();
  EXPECT_FALSE(GameManager::Instance().isPlayerInTournamentRace);
  EXPECT_EQ(t.CurrentRace(), t.quarterFinal[0]);
  EXPECT_EQ(t.CurrentRace()->raceState, State::AWAITING_PLAYERS);
  // The earlier loss leaves no trace: the player is back in the first slot of an unplayed race.
  EXPECT_TRUE(t.CurrentRace()->racer1->isPlayer);
  EXPECT_EQ(manager->tournaments[0].quarterFinal[3]->raceState, State::AWAITING_PLAYERS);
}

// Plays the selected tournament the way the bracket screen does: the player's races are
// won, every other race is a coin flip. Returns the play-order positions of player races.
std::vector<int> PlayThrough(Tournament& t) {
  std::vector<int> playerRaces;
  std::vector<TournamentRacePtr> seen;
  t.StartTournament();
  // A bracket takes seven steps. The limit of ten ends the loop if the tournament never completes.
  for (int step = 0; step < 10 && !t.isCompleted; ++step) {
    // Needed after a player's win, which does not advance by itself. On the first step, and after
    // a coin flip, the current race is still pending and the call changes nothing.
    t.FindNextRace();
    seen.push_back(t.CurrentRace());
    t.StartNextRace();
    if (t.CurrentRace()->IsPlayerRace()) {
      playerRaces.push_back(step);
      t.EndCurrentRace(true);
    } else {
      t.EndCurrentRaceWithRandomWinner();
    }
  }
  // Four quarter-finals, two semi-finals and the final.
  EXPECT_EQ(seen.size(), 7u);
  return playerRaces;
}

TEST_F(ManagerTest, APlayerWhoWinsEveryRaceWinsTheTournament) {
  Tournament& t = manager->SelectedTournament();
  // Steps 0 to 3 are the quarter-finals, 4 and 5 the semi-finals and 6 the final. The player's
  // entry starts in quarter-final 0 and so moves through semi-final 0 to the final.
  EXPECT_EQ(PlayThrough(t), (std::vector<int>{0, 4, 6}));
  EXPECT_TRUE(t.isCompleted);
  ASSERT_NE(t.TournamentWinner(), nullptr);
  EXPECT_TRUE(t.TournamentWinner()->isPlayer);
  EXPECT_EQ(t.TournamentWinner()->name, "YOU");
  // The champion is the very entry seeded in the first quarter-final, carried through three rounds
  // without being copied.
  EXPECT_EQ(t.TournamentWinner(), t.quarterFinal[0]->racer1);
  EXPECT_EQ(t.final->racer1, t.quarterFinal[0]->racer1);

  // The next start re-seeds a clean bracket.
  t.StartTournament();
  EXPECT_FALSE(t.isCompleted);
  EXPECT_EQ(t.CurrentRace(), t.quarterFinal[0]);
  EXPECT_EQ(t.CurrentRace()->raceState, State::AWAITING_PLAYERS);
}

TEST_F(ManagerTest, InDebugModeEveryRaceIsACoinFlip) {
  manager->isDebug = true;
  Tournament& t = manager->SelectedTournament();
  // No entry is marked as the player's, so PlayThrough never takes its winning branch.
  EXPECT_TRUE(PlayThrough(t).empty());
  EXPECT_TRUE(t.isCompleted);
  ASSERT_NE(t.TournamentWinner(), nullptr);
  EXPECT_FALSE(t.TournamentWinner()->isPlayer);
}

TEST_F(ManagerTest, ADisabledManagerDoesNotReseed) {
  manager->SetEnabled(false);
  GameManager::Instance().isPlayerInTournamentRace = true;
  manager->SelectedTournament().StartTournament();
  EXPECT_TRUE(GameManager::Instance().isPlayerInTournamentRace);
  // The catalogue's brackets have no player until they are seeded, so false here means that the
  // start passed the manager by.
  EXPECT_FALSE(manager->SelectedTournament().quarterFinal[0]->racer1->isPlayer);

  // Enabling it again restores the reaction to a start, so disabling is not permanent.
  manager->SetEnabled(true);
  manager->SelectedTournament().StartTournament();
  EXPECT_FALSE(GameManager::Instance().isPlayerInTournamentRace);
}

TEST_F(ManagerTest, TheManagerSurvivesSceneLoadsAndALaterCopyRemovesItself) {
  engine().LoadScene("GamePlay");
  // The requested scene is checked only after frames have run.
  Frames(2);
  ASSERT_EQ(engine().activeSceneName(), "GamePlay");
  ASSERT_EQ(TournamentManager::Instance(), manager);

  // The copy steps aside at once: it is neither found nor listening, and is gone by the
  // end of the frame.
  engine().catalogue().Add("WithCopy", [this] { AddManager(); });
  ASSERT_TRUE(engine().StartScene("WithCopy"));
  EXPECT_EQ(TournamentManager::Instance(), manager);
  EXPECT_EQ(engine::FindObjectsOfType<TournamentManager>().size(), 1u);
  // A copy that was still subscribed would make this three, and each start would then seed the
  // brackets twice.
  EXPECT_EQ(Tournament::onTournamentStart.size(), 2u) << "the manager and the test's recorder";
  Frames(1);
  EXPECT_EQ(TournamentManager::Instance(), manager);
  EXPECT_EQ(engine::FindObjectsOfType<TournamentManager>(true).size(), 1u);
}

TEST_F(ManagerTest, DrawsComeFromTheListsAndAnEmptyListIsReported) {
  // A fixed seed makes the 200 draws the same on every run.
  engine::Random::InitState(7);
  for (int i = 0; i < 200; ++i) {
    EXPECT_TRUE(Holds(manager->racerNamesForAi, manager->GetRandomName()));
    EXPECT_TRUE(Holds(manager->avatarsForAi, manager->GetRandomAvatar()));
  }
  // With one name in the list the draw has a single possible result, whatever the random state.
  manager->racerNamesForAi = {"Only"};
  EXPECT_EQ(manager->GetRandomName(), "Only");

  manager->racerNamesForAi.clear();
  manager->avatarsForAi.clear();
  // An empty list yields an empty name or a null picture along with a logged error, so callers get
  // a value back and must cope with a blank one.
  EXPECT_EQ(manager->GetRandomName(), "");
  EXPECT_EQ(manager->GetRandomAvatar(), nullptr);
  EXPECT_TRUE(
      log_.Contains("[TournamentManager] racerNamesForAi is empty.", engine::LogLevel::Error));
  EXPECT_TRUE(log_.Contains("[TournamentManager] avatarsForAi is empty.", engine::LogLevel::Error));
}

TEST_F(ManagerTest, AnAvatarIndexOutsideTheListLeavesThePlayerWithoutAPicture) {
  // The list has three pictures, so 2 is its last valid index and 7 lies outside.
  MakeCurrentSaveData(7);
  manager->PopulateMeta();
  EXPECT_EQ(manager->SelectedTournament().quarterFinal[0]->racer1->avatarImage, nullptr);
  EXPECT_TRUE(manager->SelectedTournament().quarterFinal[0]->racer1->isPlayer);
  // The avatar is looked up once for the player's slot in each bracket, which gives one error per
  // tournament. The entry is still seeded as the player.
  EXPECT_EQ(log_.Count(engine::LogLevel::Error), 1 * static_cast<int>(manager->tournaments.size()));
}

TEST_F(ManagerTest, OnValidateRestoresTheSlotCounts) {
  manager->tournaments[0].quarterFinal.resize(3);
  manager->tournaments[1].semiFinal.resize(5);
  const auto keptQuarter = manager->tournaments[1].quarterFinal[0];
  manager->OnValidate();
  // A list of the wrong length is replaced as a whole by four empty slots. The three races that
  // were still in it are not kept.
  EXPECT_EQ(manager->tournaments[0].quarterFinal, std::vector<TournamentRacePtr>(4));
  EXPECT_EQ(manager->tournaments[1].semiFinal, std::vector<TournamentRacePtr>(2));
  // Each round is judged by its own length, so this bracket keeps its quarter-finals although its
  // semi-finals were replaced.
  EXPECT_EQ(manager->tournaments[1].quarterFinal[0], keptQuarter) << "right lengths stay";
}

}  // namespace
}  // namespace tournament_test
